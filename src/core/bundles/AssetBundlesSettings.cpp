/*
 * Turns the catalogue's JSON text into three parallel lists and answers look-ups through hash maps
 * from key to list index. OptimizeForUsing has to run before the look-ups, because until then the
 * maps are empty and a query finds nothing. A query then goes from key to index to the entry at
 * that index in the list it needs.
 */
#include "core/bundles/AssetBundlesSettings.h"

#include <boost/json.hpp>

#include <stdexcept>

#include "engine/content/JsonRead.h"
#include "platform/bundles/BundleName.h"

namespace json = boost::json;

AssetBundlesSettings::AssetBundlesSettings(std::vector<std::string> bundles, std::vector<std::string> assets,
                                           std::vector<std::string> fullAssets)
    : engine::Object("AssetBundlesSettings"),
      _bundles(std::move(bundles)),
      _assets(std::move(assets)),
      _fullAssets(std::move(fullAssets)) {
    // Equal lengths let one index serve all three lists, so the later code reads them without
    // bounds checks. Lists of 3, 3 and 2 entries are refused here.
    if (_bundles.size() != _assets.size() || _assets.size() != _fullAssets.size())
        throw std::invalid_argument("AssetBundlesSettings: the three lists differ in length");
}

std::unique_ptr<AssetBundlesSettings> AssetBundlesSettings::FromJson(std::string_view text) {
    const std::string where = "AssetBundlesSettings";
    const json::value data = engine::JsonRead::Parse(text, where);
    const auto& root = engine::JsonRead::Object(data, where);
    engine::JsonRead::OnlyKeys(root, {"_bundles", "_assets", "_fullAssets"}, where);
    auto list = [&](const char* key) {
        std::vector<std::string> out;
        if (const auto* items = engine::JsonRead::OptionalArray(root, key, where))
            for (const auto& item : *items) {
                if (!item.is_string()) engine::JsonRead::Fail(where + ", " + key, "an entry is not a text");
                out.emplace_back(item.as_string());
            }
        return out;
    };
    return std::make_unique<AssetBundlesSettings>(list("_bundles"), list("_assets"), list("_fullAssets"));
}

void AssetBundlesSettings::OptimizeForUsing() {
    // Filled as locals and moved into the members only at the end, so a throw midway leaves the
    // earlier maps in use. With the keys "a", "b", "a", index 2 fails to insert and throws.
    std::unordered_map<std::string, std::size_t> toBundle, fullPaths;
    for (std::size_t i = 0; i < _assets.size(); ++i) {
        platform::BundleName::Require(_bundles[i], "the catalogue entry \"" + _assets[i] + "\"");
        if (!toBundle.emplace(_assets[i], i).second)
            throw std::invalid_argument("AssetBundlesSettings: duplicate key \"" + _assets[i] + "\"");
        fullPaths.emplace(_assets[i], i);
    }
    _assetPathToBundle = std::move(toBundle);
    _assetsFullPaths = std::move(fullPaths);
}

std::optional<std::string> AssetBundlesSettings::GetAssetBundleName(const std::string& key) const {
    auto it = _assetPathToBundle.find(key);
    if (it == _assetPathToBundle.end()) return std::nullopt;
    return _bundles[it->second];
}

std::optional<std::string> AssetBundlesSettings::GetFullAssetPath(const std::string& key) const {
    auto it = _assetsFullPaths.find(key);
    if (it == _assetsFullPaths.end()) return std::nullopt;
    return _fullAssets[it->second];
}

// Returns look-up keys, in catalogue order because it walks the list and not the unordered map. An
// empty prefix matches every indexed key.
std::vector<std::string> AssetBundlesSettings::GetAssetsBundleNameFromFolder(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < _assets.size(); ++i)
        if (_assetPathToBundle.contains(_assets[i]) && std::string_view(_assets[i]).starts_with(prefix))
            keys.push_back(_assets[i]);
    return keys;
}
