#pragma once

#include <boost/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace platform {

// The dependency graph of every bundle, the asset "AssetBundleManifest" of the manifest
// bundle "AssetBundles". Bundles are listed dependencies first (the packer's order).
class AssetBundleManifest final : public engine::Object {
public:
    struct Entry {
        std::string name;
        std::vector<std::string> dependencies;
    };

    // Throws std::invalid_argument for an unsafe or repeated name, or a dependency on a
    // bundle that is not listed, or on itself.
    explicit AssetBundleManifest(std::vector<Entry> entries);

    // [{"name": "pets/wolf", "dependencies": ["shared"]}, ...]
    static std::vector<Entry> Read(const boost::json::value& data);
    static boost::json::value Write(const std::vector<Entry>& entries);

    const std::vector<Entry>& Entries() const { return _entries; }
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    // Direct and indirect dependencies, each once, in the manifest's order; empty for a
    // bundle the manifest does not list.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

private:
    std::size_t IndexOf(std::string_view name) const;

    std::vector<Entry> _entries;
};

}  // namespace platform
