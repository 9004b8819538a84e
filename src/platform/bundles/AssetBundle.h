#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ResourceRegistry.h"
#include "platform/bundles/AssetBundleCreateRequest.h"

namespace platform {

// One loaded bundle file: its named assets (object trees, sprites, clips, texts, and in the
// manifest bundle the manifest), built on first load like packed resources. Unloading with
// its objects frees every asset loaded from it, so handles to them read as null.
class AssetBundle final : public engine::Object {
public:
    static constexpr const char* MANIFEST_BUNDLE = "AssetBundles";
    static constexpr const char* MANIFEST_ASSET = "AssetBundleManifest";

    // Throws std::runtime_error naming `where` when the bytes are not a good bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string_view bytes, const std::string& where);
    // Reads and opens the file over the coming frame; a missing or damaged file ends the
    // request with an error instead of a bundle.
    static AssetBundleCreateRequest LoadFromFileAsync(std::string path);

    bool Contains(std::string_view assetName) const;
    const std::vector<std::string>& GetAllAssetNames() const { return _assetNames; }

    // The asset of that name and type, or null (also after Unload). T = GameObject gives
    // an object-tree template.
    template <class T>
    T* LoadAsset(std::string_view assetName) {
        if (!_registry || _unloaded) return nullptr;
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return _registry->LoadPrefab(assetName);
        } else {
            return dynamic_cast<T*>(_registry->LoadAsset(assetName));
        }
    }

    // With its objects, every asset loaded from the bundle is freed; without, they stay
    // until the bundle itself goes. Either way no further asset loads from it.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return _unloaded; }

private:
    explicit AssetBundle(std::string name);

    std::unique_ptr<engine::ResourceRegistry> _registry;
    std::vector<std::string> _assetNames;
    bool _unloaded = false;
};

}  // namespace platform
