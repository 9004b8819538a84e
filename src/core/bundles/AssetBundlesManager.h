#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/bundles/AssetBundlesSettings.h"
#include "core/bundles/ObservableRequest.h"
#include "engine/core/GameObject.h"
#include "engine/core/IProgress.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/AssetBundleManifest.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

// The client's content: copies the shipped bundles to the device on first start, reads the
// catalogue and the manifest, loads bundles with their dependencies (each once per run),
// shares loads under way, loads assets by project path and scenes by name. Main thread.
class AssetBundlesManager : public std::enable_shared_from_this<AssetBundlesManager> {
public:
    using Bundle = std::shared_ptr<platform::AssetBundle>;

    static constexpr const char* BASE_ASSETS_PATH = "Assets/ResourcesNotEmbeded/";
    static constexpr const char* UI_ICONS_PATH = "Assets/ResourcesNotEmbeded/UI/Icons/";
    static constexpr const char* ASSET_BUNDLES_SETTINGS_PATH = "AssetBundlesSettings";
    // Holds the application version whose copy completed; any other value copies again.
    static constexpr const char* BUNDLES_MOVED_KEY = "BundlesMoved";
    static constexpr const char* DEFAULT_SPRITE_PATH = "Assets/ResourcesNotEmbeded/UI/Sprites/default_sprite";

    // The single manager, made on first use; its bundle folder is fixed then.
    static AssetBundlesManager& Instance();
    virtual ~AssetBundlesManager();

    // Progress (i + 2) / (N + 1) after each of the N bundles, then completion.
    rx::Observable<float> MoveBundlesToPersistentDataPath();
    rx::Observable<rx::Unit> Initialize();

    // T is engine::SpriteAsset or engine::GameObject (a template). A value of another type
    // arrives empty.
    template <class T>
    rx::Observable<engine::Ref<T>> LoadAssetAsync(const std::string& assetPath) {
        return LoadAsset(assetPath, std::type_index(typeid(T)), [](platform::AssetBundle& bundle, const std::string& full) {
                   return static_cast<engine::Object*>(bundle.LoadAsset<T>(full));
               })
            .Select([](const engine::Ref<engine::Object>& object) { return object.As<T>(); });
    }
    void LoadIconSprite(engine::Image* image, const std::string& iconName);
    rx::Observable<rx::Unit> LoadSceneAsync(const std::string& sceneName,
                                            std::shared_ptr<engine::IProgress<float>> progress = nullptr);
    rx::Observable<Bundle> LoadAssetBundleAsync(const std::string& bundleName, const std::string& path,
                                                bool loadDependencies);

    std::optional<std::string> GetAssetBundleName(const std::string& assetPath) const;
    std::vector<std::string> GetAssetsBundleNameFromFolder(const std::string& folder) const;

    void ClearCache();
    // ClearCache, then the next Instance() makes a fresh manager.
    virtual void Dispose();

    static std::string ToReadable(std::string_view path);

    const std::string& AssetBundlesPath() const { return _assetBundlesPath; }

private:
    using AssetLoader = std::function<engine::Object*(platform::AssetBundle&, const std::string&)>;
    using AssetRequest = ObservableRequest<engine::Ref<engine::Object>>;
    using BundleRequest = ObservableRequest<Bundle>;

    AssetBundlesManager();
    static std::shared_ptr<AssetBundlesManager>& Slot();

    rx::Observable<engine::Ref<engine::Object>> LoadAsset(const std::string& assetPath, std::type_index type,
                                                          AssetLoader loader);
    void StartBundleLoad(const std::shared_ptr<BundleRequest>& request, const std::string& path,
                         bool loadDependencies);
    void ForgetBundleRequest(const std::string& name, const BundleRequest* request);
    void ForgetAssetRequest(const std::string& key, const AssetRequest* request);
    // Lets the next start copy the bundles again.
    static void ClearMovedFlag();

    std::string _assetBundlesPath;
    engine::Ref<AssetBundlesSettings> _assetBundlesSettings;
    std::unique_ptr<platform::AssetBundleManifest> _manifest;
    std::map<std::string, Bundle> _bundlesCache;
    std::map<std::string, std::shared_ptr<BundleRequest>> _bundlesRequests;
    std::map<std::string, std::shared_ptr<AssetRequest>> _assetsRequests;
    std::map<std::type_index, std::string> _defaultAssetsPath;
};
