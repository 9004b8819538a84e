/*
 * Copies asset bundles to the device's own folder, then loads bundles, assets and scenes from
 * there as observables. The usual order is MoveBundlesToPersistentDataPath, then Initialize, which
 * loads the catalogue and the manifest that later loads look names up in, then the loads. An asset
 * load finds its bundle in the catalogue, loads that bundle with its dependencies and takes the
 * asset out. Running loads sit in request maps so that callers asking for the same thing share
 * one, and finished bundles stay in a cache. Coroutines and callbacks hold the manager weakly, so
 * they don't keep it alive.
 */
#include "core/bundles/AssetBundlesManager.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/NullReferenceException.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singletons.h"
#include "engine/core/WaitInstructions.h"
#include "engine/ui/SpriteAsset.h"
#include "platform/bundles/BundleName.h"
#include "platform/bundles/FileAccess.h"
#include "platform/prefs/DevicePreferences.h"
#include "rx/MainThreadScheduler.h"

namespace fs = std::filesystem;
using platform::AssetBundle;
using platform::FileAccess;

namespace {

// Names the folder under the persistent data path, both for the manager's bundle path and for the
// removal before a copy.
constexpr const char* STREAMING_ASSETS = "StreamingAssets";

std::exception_ptr Error(const std::string& message) {
    return std::make_exception_ptr(std::runtime_error(message));
}

// The name may contain subfolders but must be relative: an absolute one would replace the folder
// in the join.
std::string Join(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / fs::path(name)).string();
}

// The first-run copy, one file per frame.
engine::Coroutine CopyBundles(std::weak_ptr<AssetBundlesManager> weak, rx::Observer<float> observer,
                              std::shared_ptr<bool> cancelled) {
    try {
        const std::string source = engine::Application::streamingAssetsPath();
        std::string destination;
        {
            // The strong reference ends with this block. Held across the waits below, it would
            // keep the manager alive for the whole copy.
            auto self = weak.lock();
            if (!self) co_return;
            destination = self->AssetBundlesPath();
        }
        // The old folder goes first, so bundles dropped from the new version don't stay behind.
        FileAccess::RemoveTree(destination, engine::Application::persistentDataPath(), STREAMING_ASSETS);

        co_await engine::WaitForNextFrame{};
        // Checked after every wait, because the caller may have unsubscribed or the manager may
        // have gone in the meantime. The copy then stops without a completion or an error.
        if (*cancelled || weak.expired()) co_return;
        const std::string manifestPath = source + "/" + AssetBundle::MANIFEST_BUNDLE;
        std::string manifestBytes;
        try {
            manifestBytes = FileAccess::ReadAll(manifestPath);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(e.what()) + " " + manifestPath);
        }
        auto manifestBundle = AssetBundle::LoadFromMemory(manifestBytes, manifestPath);
        auto* manifest = manifestBundle->LoadAsset<platform::AssetBundleManifest>(AssetBundle::MANIFEST_ASSET);
        if (!manifest) throw std::runtime_error("No AssetBundleManifest in " + manifestPath);
        // The names are copied out because unloading the bundle below takes the manifest with it.
        const std::vector<std::string> names = manifest->GetAllAssetBundles();
        FileAccess::WriteAll(Join(destination, AssetBundle::MANIFEST_BUNDLE), manifestBytes);
        manifestBundle->Unload(true);
        manifestBytes.clear();

        // The manifest counts as one file. With 3 bundles the count is 4, and the reports are 2/4,
        // 3/4 and 4/4.
        const float count = static_cast<float>(names.size() + 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            co_await engine::WaitForNextFrame{};
            if (*cancelled || weak.expired()) co_return;
            const std::string from = Join(source, names[i]);
            std::string bytes;
            try {
                bytes = FileAccess::ReadAll(from);
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(e.what()) + " " + from);
            }
            FileAccess::WriteAll(Join(destination, names[i]), bytes);
            bytes.clear();
            observer.OnNext(static_cast<float>(i + 2) / count);
            // The observer may unsubscribe while handling the progress value; without this test
            // the last file would still set the flag and complete.
            if (*cancelled) co_return;
        }

        auto& preferences = platform::DevicePreferences::Instance();
        // Written once every file is in place, so a copy that was interrupted starts again from
        // the beginning next time.
        preferences.SetString(AssetBundlesManager::BUNDLES_MOVED_KEY, engine::Application::version());
        preferences.Save();
        observer.OnCompleted();
    } catch (...) {
        // A caller that has unsubscribed gets no error.
        if (!*cancelled) observer.OnError(std::current_exception());
    }
}

// Polls the engine's bundle load once per frame, reporting its progress.
engine::Coroutine LoadBundleFile(platform::AssetBundleCreateRequest load,
                                 std::shared_ptr<ObservableRequest<AssetBundlesManager::Bundle>> request,
                                 std::function<void(AssetBundlesManager::Bundle, std::exception_ptr)> done) {
    // Each way out calls `done` once: from the handler when polling or a progress report throws,
    // otherwise from the check of the finished load.
    try {
        while (!load.isDone()) {
            request->Progress.Report(load.progress());
            co_await engine::WaitForNextFrame{};
        }
        request->Progress.Report(1.0f);
    } catch (...) {
        done(nullptr, std::current_exception());
        co_return;
    }
    // The engine's own message is preferred; the built one names the bundle when the engine gives
    // none.
    if (!load.assetBundle())
        done(nullptr, Error(load.error().empty() ? "Can't load asset bundle " + request->Name : load.error()));
    else
        done(load.assetBundle(), nullptr);
}

// Polls a scene load once per frame. In each outcome `ended` runs before the subject signals, so a
// caller that reacts by loading the scene again starts a new request instead of joining the
// finished one.
engine::Coroutine LoadScene(engine::AsyncOperation operation,
                            std::shared_ptr<ObservableRequest<engine::Ref<engine::Object>>> request,
                            std::function<void()> ended) {
    try {
        while (!operation.isDone()) {
            request->Progress.Report(operation.progress());
            co_await engine::WaitForNextFrame{};
        }
        request->Progress.Report(1.0f);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(e.what());
        ended();
        request->Subject.OnError(std::current_exception());
        co_return;
    } catch (...) {
        ended();
        request->Subject.OnError(std::current_exception());
        co_return;
    }
    ended();
    // A scene load yields no object; the empty reference is there to give the callers one value
    // before completion.
    request->Subject.OnNext(engine::Ref<engine::Object>());
    request->Subject.OnCompleted();
}

// Hands a shared load's result to one caller, forgetting the shared request first when it
// ends, so the caller's own reaction already finds it gone.
template <class T>
rx::Disposable ForwardThenForget(const rx::Observable<T>& shared, const rx::Observer<T>& observer,
                                 const std::function<void()>& forget) {
    // A value passes without forgetting. The bundle and asset loads drop their request themselves
    // before they send one.
    return shared.Subscribe(
        [observer](const T& value) { observer.OnNext(value); },
        [observer, forget](std::exception_ptr error) {
            forget();
            observer.OnError(error);
        },
        [observer, forget] {
            forget();
            observer.OnCompleted();
        });
}

}  // namespace

std::shared_ptr<AssetBundlesManager>& AssetBundlesManager::Slot() {
    // One static slot shared by Instance, the singletons' reset and Dispose; emptying it makes the
    // next Instance call build a new manager.
    static std::shared_ptr<AssetBundlesManager> slot;
    return slot;
}

AssetBundlesManager& AssetBundlesManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new AssetBundlesManager());
        engine::Singletons::RegisterReset([] { Slot().reset(); });
    }
    return *slot;
}

AssetBundlesManager::AssetBundlesManager()
    : _assetBundlesPath(engine::Application::persistentDataPath() + "/" + STREAMING_ASSETS) {
    // Sprites have a default asset, so a sprite missing from the catalogue is replaced; a type
    // without an entry here gives an error instead.
    _defaultAssetsPath.emplace(std::type_index(typeid(engine::SpriteAsset)), DEFAULT_SPRITE_PATH);
}

AssetBundlesManager::~AssetBundlesManager() {
    for (auto& [name, bundle] : _bundlesCache) bundle->Unload(true);
}

std::string AssetBundlesManager::ToReadable(std::string_view path) {
    return platform::BundleName::ToReadable(path);
}

// Makes the next MoveBundlesToPersistentDataPath copy everything again, as the stored version no
// longer matches.
void AssetBundlesManager::ClearMovedFlag() {
    auto& preferences = platform::DevicePreferences::Instance();
    preferences.DeleteKey(BUNDLES_MOVED_KEY);
    try {
        preferences.Save();
    } catch (const std::exception& e) {
        // Logged but not thrown: Initialize calls this while handling a failure and still has to
        // report that one.
        engine::Debug::LogException(e);
    }
}

rx::Observable<float> AssetBundlesManager::MoveBundlesToPersistentDataPath() {
    std::weak_ptr<AssetBundlesManager> weak = weak_from_this();
    // The version check runs at each subscription, not when the observable is made.
    return rx::Observable<float>::Create([weak](const rx::Observer<float>& observer) {
        // The flag holds the version that made the copy. With "1.2" stored, version "1.2" reports
        // 1 and completes at once, while "1.3" copies again.
        if (platform::DevicePreferences::Instance().GetString(BUNDLES_MOVED_KEY, "") ==
            engine::Application::version()) {
            observer.OnNext(1.0f);
            observer.OnCompleted();
            return rx::Disposable::Empty();
        }
        auto cancelled = std::make_shared<bool>(false);
        engine::Engine::Current().StartCoroutine(CopyBundles(weak, observer, cancelled));
        // Unsubscribing sets a flag that the coroutine reads between files, so a file being
        // written is finished first.
        return rx::Disposable::Create([cancelled] { *cancelled = true; });
    });
}

rx::Observable<rx::Unit> AssetBundlesManager::Initialize() {
    std::weak_ptr<AssetBundlesManager> weak = weak_from_this();
    return rx::Observable<rx::Unit>::Defer([weak] {
        // The manifest bundle may come straight from the cache, ending the work before the caller
        // has subscribed. The replay subject keeps the result for that caller.
        rx::ReplaySubject<rx::Unit> ready;
        auto self = weak.lock();
        if (!self) return rx::Observable<rx::Unit>::Throw(Error("The asset bundles manager is disposed"));
        // A failure may mean a damaged copy, so the moved flag is cleared as well and the next
        // move copies the bundles afresh.
        auto fail = [ready](std::exception_ptr error) {
            ClearMovedFlag();
            ready.OnError(error);
        };
        try {
            auto* settings = engine::Resources::Load<AssetBundlesSettings>(ASSET_BUNDLES_SETTINGS_PATH);
            if (!settings)
                throw std::runtime_error(std::string("Can't load the catalogue \"") + ASSET_BUNDLES_SETTINGS_PATH +
                                         "\"");
            settings->OptimizeForUsing();
            self->_assetBundlesSettings = settings;
        } catch (...) {
            fail(std::current_exception());
            return ready.AsObservable();
        }
        // Loaded without dependencies: those are read from the manifest, which this very load
        // provides.
        self->LoadAssetBundleAsync(AssetBundle::MANIFEST_BUNDLE,
                                   self->_assetBundlesPath + "/" + AssetBundle::MANIFEST_BUNDLE, false)
            .Subscribe(
                [weak, ready, fail](const Bundle& bundle) {
                    // The manager may have been released while the file was loading.
                    auto self = weak.lock();
                    if (!self) return fail(Error("The asset bundles manager is disposed"));
                    auto* manifest = bundle ? bundle->LoadAsset<platform::AssetBundleManifest>(
                                                  AssetBundle::MANIFEST_ASSET)
                                            : nullptr;
                    if (!manifest) return fail(Error("No AssetBundleManifest in the bundle AssetBundles"));
                    // Our own copy: the catalogue and the manifest outlive ClearCache.
                    self->_manifest = std::make_unique<platform::AssetBundleManifest>(manifest->Entries());
                    ready.OnNext(rx::Unit{});
                    ready.OnCompleted();
                },
                fail);
        return ready.AsObservable();
    });
}

// Erases the entry only if it is still this request. If request A was dropped and B now runs under
// the same name, a late call for A leaves B alone. The pointer is compared and never followed, so
// it may outlive its request.
void AssetBundlesManager::ForgetBundleRequest(const std::string& name, const BundleRequest* request) {
    auto it = _bundlesRequests.find(name);
    if (it != _bundlesRequests.end() && it->second.get() == request) _bundlesRequests.erase(it);
}

// The same identity rule for the map that asset and scene loads share.
void AssetBundlesManager::ForgetAssetRequest(const std::string& key, const AssetRequest* request) {
    auto it = _assetsRequests.find(key);
    if (it != _assetsRequests.end() && it->second.get() == request) _assetsRequests.erase(it);
}

// Answers from the cache, joins a running load of the same name or starts a new one, in that
// order. A caller that joins gets the first caller's path and dependency choice, as its own are
// not used.
rx::Observable<AssetBundlesManager::Bundle> AssetBundlesManager::LoadAssetBundleAsync(const std::string& bundleName,
                                                                                     const std::string& path,
                                                                                     bool loadDependencies) {
    std::weak_ptr<AssetBundlesManager> weak = weak_from_this();
    return rx::Observable<Bundle>::Create([weak, bundleName, path, loadDependencies](const rx::Observer<Bundle>& observer) {
        auto self = weak.lock();
        if (!self) {
            observer.OnError(Error("The asset bundles manager is disposed"));
            return rx::Disposable::Empty();
        }
        // Dependencies can't be listed before Initialize has stored the manifest, so such a call
        // fails at once.
        if (loadDependencies && !self->_manifest) {
            observer.OnError(std::make_exception_ptr(engine::NullReferenceException("Assets bundle manifest is empty.")));
            return rx::Disposable::Empty();
        }
        if (auto cached = self->_bundlesCache.find(bundleName); cached != self->_bundlesCache.end()) {
            observer.OnNext(cached->second);
            observer.OnCompleted();
            return rx::Disposable::Empty();
        }
        std::shared_ptr<BundleRequest> request;
        if (auto running = self->_bundlesRequests.find(bundleName); running != self->_bundlesRequests.end()) {
            request = running->second;
        } else {
            request = std::make_shared<BundleRequest>(bundleName);
            // Entered before the load starts, so a request for the same name made during the start
            // joins this one.
            self->_bundlesRequests[bundleName] = request;
            self->StartBundleLoad(request, path, loadDependencies);
        }
        const BundleRequest* identity = request.get();
        auto forget = [weak, bundleName, identity] {
            if (auto self = weak.lock()) self->ForgetBundleRequest(bundleName, identity);
        };
        rx::Disposable inner = ForwardThenForget(request->Subject.AsObservable(), observer, forget);
        // Drops this caller and the map entry. The load itself runs on, because its coroutine
        // holds the request, and other callers already joined still get the result.
        return rx::Disposable::Create([inner, forget] {
            inner.Dispose();
            forget();
        });
    });
}

// Loads a bundle's file and its uncached dependencies side by side and signals the request when
// the last of them is done, or at the first failure.
void AssetBundlesManager::StartBundleLoad(const std::shared_ptr<BundleRequest>& request, const std::string& path,
                                          bool loadDependencies) {
    struct Wait {
        // Starts at 1 for the bundle's own file. With three dependencies, one of them cached, it
        // rises to 3, and the third completion delivers the bundle.
        int pending = 1;
        bool failed = false;
        Bundle bundle;
    };
    auto wait = std::make_shared<Wait>();
    std::weak_ptr<AssetBundlesManager> weak = weak_from_this();
    const std::string name = request->Name;

    auto fail = [wait, request](std::exception_ptr error) {
        // The first error ends the subject; later ones, and completions too, are dropped.
        if (wait->failed) return;
        wait->failed = true;
        request->Subject.OnError(error);
    };
    auto oneDone = [wait, request, weak, name] {
        if (wait->failed || --wait->pending > 0) return;
        if (auto self = weak.lock()) {
            // The request is replaced by the cache entry before anyone is told, so a caller that
            // asks again in its reaction gets the cached bundle.
            self->ForgetBundleRequest(name, request.get());
            self->_bundlesCache[name] = wait->bundle;
        }
        // Sent even if the manager is gone, so the callers aren't left waiting.
        request->Subject.OnNext(wait->bundle);
        request->Subject.OnCompleted();
    };

    if (loadDependencies) {
        for (const auto& dependency : _manifest->GetAllDependencies(name)) {
            if (_bundlesCache.contains(dependency)) continue;
            // Raised before subscribing, since a dependency may complete inside the call. The
            // count then goes from 1 to 2 and back to 1, and the bundle's own share keeps it from
            // finishing early.
            ++wait->pending;
            LoadAssetBundleAsync(dependency, Join(_assetBundlesPath, dependency), true)
                .Subscribe(nullptr, fail, oneDone);
        }
    }
    engine::Engine::Current().StartCoroutine(
        LoadBundleFile(AssetBundle::LoadFromFileAsync(path), request,
                       [wait, fail, oneDone](Bundle bundle, std::exception_ptr error) {
                           if (error) return fail(error);
                           // Stored before the count goes down, because this may be the last part
                           // and `oneDone` hands the bundle out.
                           wait->bundle = std::move(bundle);
                           oneDone();
                       }));
}

// Resolves the path through the catalogue at subscription, falling back to the type's default
// asset, then shares one request per full asset path.
rx::Observable<engine::Ref<engine::Object>> AssetBundlesManager::LoadAsset(const std::string& assetPath,
                                                                         std::type_index type, AssetLoader loader) {
    using Value = engine::Ref<engine::Object>;
    std::weak_ptr<AssetBundlesManager> weak = weak_from_this();
    return rx::Observable<Value>::Create([weak, assetPath, type, loader](const rx::Observer<Value>& observer) {
        auto self = weak.lock();
        if (!self) {
            observer.OnError(Error("The asset bundles manager is disposed"));
            return rx::Disposable::Empty();
        }
        // Null until Initialize has loaded the catalogue; each lookup below then finds nothing and
        // the load ends in an error.
        auto* settings = self->_assetBundlesSettings.Get();
        std::string key = ToReadable(assetPath);
        std::optional<std::string> bundle = settings ? settings->GetAssetBundleName(key) : std::nullopt;
        if (!bundle || bundle->empty()) {
            auto fallback = self->_defaultAssetsPath.find(type);
            if (fallback == self->_defaultAssetsPath.end()) {
                observer.OnError(Error("Can't find asset bundle for asset \"" + key + "\""));
                return rx::Disposable::Empty();
            }
            // From here on the default asset stands in for the requested one, in the path lookup
            // and the sharing too.
            key = ToReadable(fallback->second);
            bundle = settings ? settings->GetAssetBundleName(key) : std::nullopt;
        }
        const std::optional<std::string> full = settings ? settings->GetFullAssetPath(key) : std::nullopt;
        if (!full || full->empty()) {
            observer.OnError(Error("Can't find full asset name \"" + key + "\""));
            return rx::Disposable::Empty();
        }

        std::shared_ptr<AssetRequest> request;
        bool start = false;
        // Keyed by the full path, so two missing icons that both fall back to the default sprite
        // share one load.
        if (auto running = self->_assetsRequests.find(*full); running != self->_assetsRequests.end()) {
            request = running->second;
        } else {
            request = std::make_shared<AssetRequest>(*full);
            self->_assetsRequests[*full] = request;
            start = true;
        }
        const AssetRequest* identity = request.get();
        const std::string name = *full;
        auto forget = [weak, name, identity] {
            if (auto self = weak.lock()) self->ForgetAssetRequest(name, identity);
        };
        // Subscribed before the load starts: with the bundle in the cache, everything below runs
        // at once, and the result would be sent before this caller was listening.
        rx::Disposable inner = ForwardThenForget(request->Subject.AsObservable(), observer, forget);

        if (start) {
            self->LoadAssetBundleAsync(*bundle, Join(self->_assetBundlesPath, *bundle), true)
                .Subscribe(
                    [request, loader, forget](const Bundle& loaded) {
                        // An empty bundle gives a null asset, which goes out as an empty
                        // reference, not as an error.
                        engine::Object* asset = loaded ? loader(*loaded, request->Name) : nullptr;
                        // Forgotten before the result is sent, so a caller's reaction can start a
                        // new load of the same asset.
                        forget();
                        try {
                            request->Progress.Report(1.0f);
                        } catch (...) {
                            // A progress listener that throws turns the load into an error for its
                            // callers.
                            request->Subject.OnError(std::current_exception());
                            return;
                        }
                        request->Subject.OnNext(Value(asset));
                        request->Subject.OnCompleted();
                    },
                    [request, forget](std::exception_ptr error) {
                        forget();
                        request->Subject.OnError(error);
                    });
        }
        return rx::Disposable::Create([inner, forget] {
            inner.Dispose();
            forget();
        });
    });
}

void AssetBundlesManager::LoadIconSprite(engine::Image* image, const std::string& iconName) {
    // A guarded reference, tested again when the sprite arrives, as the image may be destroyed
    // while the load runs.
    engine::Ref<engine::Image> target(image);
    LoadAssetAsync<engine::SpriteAsset>(UI_ICONS_PATH + iconName)
        .Subscribe(
            [target](const engine::Ref<engine::SpriteAsset>& sprite) {
                if (target && sprite) target->SetSprite(sprite->sprite());
            },
            [iconName](std::exception_ptr error) {
                std::string message = "unknown error";
                try {
                    // Rethrowing is the way to read the message out of an exception pointer;
                    // anything that isn't a std::exception keeps the default text.
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    message = e.what();
                } catch (...) {
                }
                engine::Debug::LogError("Error " + message + " while loading icon " + iconName);
            });
}

rx::Observable<rx::Unit> AssetBundlesManager::LoadSceneAsync(const std::string& sceneName,
                                                             std::shared_ptr<engine::IProgress<float>> progress) {
    // The readable form is the key for sharing, while the engine gets the scene name as the caller
    // wrote it.
    const std::string key = ToReadable(sceneName);
    std::weak_ptr<AssetBundlesManager> weak = weak_from_this();
    return rx::Observable<rx::Unit>::Create([weak, key, sceneName, progress](const rx::Observer<rx::Unit>& observer) {
        auto self = weak.lock();
        if (!self) {
            observer.OnError(Error("The asset bundles manager is disposed"));
            return rx::Disposable::Empty();
        }
        std::shared_ptr<AssetRequest> request;
        if (auto running = self->_assetsRequests.find(key); running != self->_assetsRequests.end()) {
            request = running->second;
        } else {
            engine::AsyncOperation operation = engine::SceneManager::LoadSceneAsync(sceneName);
            // Tested before the request is registered, so a refused scene leaves no entry for
            // later callers to join.
            if (!operation.IsValid()) {
                observer.OnError(Error("Can't load the scene \"" + sceneName + "\""));
                return rx::Disposable::Empty();
            }
            request = std::make_shared<AssetRequest>(sceneName);
            self->_assetsRequests[key] = request;
            const AssetRequest* identity = request.get();
            // The coroutine holds the request, and this callback removes its entry when the load
            // ends, so no caller has to.
            engine::Engine::Current().StartCoroutine(LoadScene(operation, request, [weak, key, identity] {
                if (auto self = weak.lock()) self->ForgetAssetRequest(key, identity);
            }));
        }
        // Every caller's sink follows the load, the one that started it too.
        if (progress)
            request->ProgressChanged.AsObservable().Subscribe([progress](float value) { progress->Report(value); });
        request->Subject.AsObservable().Subscribe([observer](const auto&) { observer.OnNext(rx::Unit{}); },
                                                  [observer](std::exception_ptr e) { observer.OnError(e); },
                                                  [observer] { observer.OnCompleted(); });
        // Disposing a caller's subscription leaves the load running.
        return rx::Disposable::Empty();
    });
}

std::optional<std::string> AssetBundlesManager::GetAssetBundleName(const std::string& assetPath) const {
    auto* settings = _assetBundlesSettings.Get();
    // Before Initialize there is no catalogue, and the answer is the same as for an unknown asset.
    return settings ? settings->GetAssetBundleName(ToReadable(assetPath)) : std::nullopt;
}

std::vector<std::string> AssetBundlesManager::GetAssetsBundleNameFromFolder(const std::string& folder) const {
    auto* settings = _assetBundlesSettings.Get();
    // The base path is added before the conversion, so the caller passes the folder relative to
    // it.
    return settings ? settings->GetAssetsBundleNameFromFolder(ToReadable(std::string(BASE_ASSETS_PATH) + folder))
                    : std::vector<std::string>{};
}

// Empties the cache and forgets the running requests. Their coroutines aren't stopped: they hold
// their requests and still deliver to their callers. The catalogue and the manifest stay, so loads
// can go on without a new Initialize.
void AssetBundlesManager::ClearCache() {
    // Moved out first, so code that runs during an unload sees an empty cache and not a bundle
    // about to go.
    auto cache = std::move(_bundlesCache);
    // A moved-from map has no guaranteed content, hence the clear.
    _bundlesCache.clear();
    _bundlesRequests.clear();
    _assetsRequests.clear();
    for (auto& [name, bundle] : cache)
        if (bundle) bundle->Unload(true);
}

void AssetBundlesManager::Dispose() {
    ClearCache();
    auto& slot = Slot();
    // A manager no longer in the slot, as on a second Dispose, has its cache cleared but nothing
    // to retire.
    if (slot.get() != this) return;
    // Freed after the current frame's work: a caller further up the stack may still be in us.
    std::shared_ptr<AssetBundlesManager> retired = std::move(slot);
    // The empty task keeps the manager alive until the next frame. With no scheduler, this
    // function's own reference is the last one held here and goes at its end.
    if (rx::HasMainThreadScheduler()) rx::MainThread().ScheduleNextFrame([retired] {});
}
