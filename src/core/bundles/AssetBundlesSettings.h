#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

// The bundle catalogue packed with the application: three parallel lists, one entry per
// asset (its bundle, its look-up key, its full name inside the bundle), in the content
// build's order.
class AssetBundlesSettings final : public engine::Object {
public:
    AssetBundlesSettings(std::vector<std::string> bundles, std::vector<std::string> assets,
                         std::vector<std::string> fullAssets);
    // {"_bundles": [...], "_assets": [...], "_fullAssets": [...]}; throws
    // std::invalid_argument for lists of unequal length or a text that is not one.
    static std::unique_ptr<AssetBundlesSettings> FromJson(std::string_view text);

    // Builds the look-up maps, catalogue order kept. Throws std::invalid_argument for a
    // repeated key or a bundle name that would leave the bundle folder.
    void OptimizeForUsing();

    // Keys already through ToReadable.
    std::optional<std::string> GetAssetBundleName(const std::string& key) const;
    std::optional<std::string> GetFullAssetPath(const std::string& key) const;
    std::vector<std::string> GetAssetsBundleNameFromFolder(std::string_view prefix) const;

private:
    std::vector<std::string> _bundles;
    std::vector<std::string> _assets;
    std::vector<std::string> _fullAssets;
    // Key to index in the lists: the catalogue order stays the lists' order.
    std::unordered_map<std::string, std::size_t> _assetPathToBundle;
    std::unordered_map<std::string, std::size_t> _assetsFullPaths;
};
