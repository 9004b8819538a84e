/*
 * Keeps splash sets on a stack keyed by growing ids and turns the top one, or one passed in, into
 * modal windows. ShowSplashesRoutine starts a load for each splash, keeps a busy request in
 * _loading under its own key and waits for all the loads; Show then creates the windows in set
 * order. The result, error and completion handlers and OnDestroy all go through that _loading
 * entry, so the busy request ends whichever comes first. The handlers may run after the manager or
 * the container has gone, so they hold Refs and check them.
 */
#include "tutorial/TutorialManager.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/bundles/AssetBundlesManager.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "rx/Observable.h"
#include "ui/dialogs/VSplash.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/FullscreenCreator.h"
#include "ui/windows/WindowsService.h"

namespace {

// Rethrowing is the way to reach the exception behind the pointer; one that does not derive from
// std::exception has no text to give.
std::string Reason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void LogFailed(const std::string& id, const std::string& reason) {
    engine::Debug::LogError(CompositeFormat::Format(TutorialManager::LOAD_FAILED_ERROR, {id, reason}));
}

}  // namespace

// One busy request on the overlay of the scene that raised it, released exactly once.
class TutorialManager::BusyRequest {
public:
    // The overlay is held by Ref because it may have gone with its scene by the time of the
    // release.
    BusyRequest() : _overlay(VLoadingOverlay::Instance()) {
        if (_overlay) _overlay->SetIsVisible(true);
    }
    // A copy would carry its own flag and lower the overlay a second time for one request.
    BusyRequest(const BusyRequest&) = delete;
    BusyRequest& operator=(const BusyRequest&) = delete;
    ~BusyRequest() { Release(); }

    void Release() {
        // The handlers release early and the destructor calls this again later; the flag lets just
        // the first call reach the overlay.
        if (_released) return;
        _released = true;
        if (VLoadingOverlay* overlay = _overlay.Get()) overlay->SetIsVisible(false);
    }

private:
    engine::Ref<VLoadingOverlay> _overlay;
    bool _released = false;
};

struct TutorialManager::Loading {
    BusyRequest Busy;
    rx::Disposable Subscription;
};

TutorialManager* TutorialManager::Instance() {
    if (TutorialManager* cached = _instance.Get()) return cached;
    if (engine::GameObject* object = engine::GameObject::Find(OBJECT_NAME))
        if (auto* found = object->GetComponent<TutorialManager>()) {
            _instance = engine::Ref<TutorialManager>(found);
            return found;
        }
    // Reached also when an object of that name exists but does not carry the component.
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    engine::Object::DontDestroyOnLoad(object);
    auto* created = object->AddComponent<TutorialManager>();
    _instance = engine::Ref<TutorialManager>(created);
    return created;
}

// For example "mailbox_help" gives
// "Assets/ResourcesNotEmbeded/Tutorial/Prefabs/mailbox_help.prefab".
std::string TutorialManager::SplashPath(const std::string& id) {
    return SPLASH_PATH_PREFIX + id + SPLASH_PATH_SUFFIX;
}

// Ids only grow and the map is ordered by them, so its last entry is the latest registration: with
// 5000 and 5001 pushed, popping 5001 puts 5000 back on top.
int TutorialManager::Push(std::vector<TutorialSplashInfo> splashes, engine::Transform* container) {
    const int id = _counter++;
    _stack[id] = StackItem{std::move(splashes), engine::Ref<engine::Transform>(container)};
    return id;
}

void TutorialManager::Pop(int id) {
    // Sets may leave in any order, since each is erased by its id; an id that is not on the stack
    // changes nothing.
    _stack.erase(id);
}

void TutorialManager::ShowSplashes() {
    if (_stack.empty()) return;
    const StackItem& top = _stack.rbegin()->second;
    ShowSplashesRoutine(top.Splashes, top.Container.Get());
}

void TutorialManager::ShowSplashes(std::vector<TutorialSplashInfo> splashes, engine::Transform* container) {
    const int id = Push(std::move(splashes), container);
    ShowSplashes();
    // The load may still be running here. It works on its own copy of the set and does not read
    // the stack again, so the entry can go at once.
    Pop(id);
}

void TutorialManager::ShowSplashes(const TutorialSplashInfo& splash, engine::Transform* container) {
    ShowSplashes(std::vector<TutorialSplashInfo>{splash}, container);
}

void TutorialManager::ShowSplashesRoutine(std::vector<TutorialSplashInfo> splashes,
                                          engine::Transform* container) {
    // An empty set leaves before the busy overlay is raised.
    if (splashes.empty()) return;
    const int key = _nextLoading++;
    // Making the entry raises the busy overlay. It is put in _loading before the subscription
    // starts, so a load that answers during Subscribe already finds it.
    auto loading = std::make_shared<Loading>();
    _loading[key] = loading;

    // A splash that fails arrives as none, so the others still show and the request ends.
    std::vector<rx::Observable<engine::Ref<engine::GameObject>>> loads;
    loads.reserve(splashes.size());
    // One slot for each splash, by its index in the set: the slot is filled when that load fails,
    // and Show reads it for the log. It is shared because the handlers outlive this call.
    auto reasons = std::make_shared<std::vector<std::string>>(splashes.size());
    for (std::size_t i = 0; i < splashes.size(); ++i) {
        const std::string id = splashes[i].Id;
        // Defer starts the load inside the observable, so an exception thrown by LoadAssetAsync
        // itself also reaches the Catch below and costs one splash, not the whole set.
        loads.push_back(rx::Observable<engine::Ref<engine::GameObject>>::Defer([id] {
                            return AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(
                                SplashPath(id));
                        }).Catch<std::exception_ptr>([reasons, i](std::exception_ptr error) {
            (*reasons)[i] = Reason(error);
            return rx::Observable<engine::Ref<engine::GameObject>>::Return(engine::Ref<engine::GameObject>());
        }));
    }
    const engine::Ref<TutorialManager> self(this);
    const engine::Ref<engine::Transform> target(container);
    // An empty Ref looks the same for a container that was never given and for one that has been
    // destroyed; this keeps the two apart for the check after the load.
    const bool hasContainer = container != nullptr;
    // Ends the load under this key. The first call takes the entry out and releases the overlay; a
    // later call, or one after the manager has gone, gets null.
    auto done = [self, key] {
        TutorialManager* me = self.Get();
        if (!me) return std::shared_ptr<Loading>();
        auto it = me->_loading.find(key);
        if (it == me->_loading.end()) return std::shared_ptr<Loading>();
        // This copy keeps the entry alive past the erase, until the calling handler lets go of it.
        std::shared_ptr<Loading> ended = it->second;
        me->_loading.erase(it);
        ended->Busy.Release();
        return ended;
    };
    rx::Disposable subscription = rx::WhenAll(std::move(loads))
                                      .Subscribe(
                                          [self, splashes, target, hasContainer, done, reasons](
                                              const std::vector<engine::Ref<engine::GameObject>>& assets) {
                                              // Comes before the container check, so the overlay
                                              // is released even when nothing will be shown. A
                                              // null result means the load was already ended, and
                                              // Show is skipped.
                                              const auto ended = done();
                                              // Splashes go with their container: once it has gone there is
                                              // nowhere to show them.
                                              if (hasContainer && !target) return;
                                              if (ended && self)
                                                  self->Show(splashes, target, assets, *reasons);
                                          },
                                          [done](std::exception_ptr error) {
                                              done();
                                              engine::Debug::LogException(error);
                                          },
                                          [done] { done(); });
    // The loads may all have answered already.
    if (_loading.contains(key)) loading->Subscription = std::move(subscription);
}

void TutorialManager::Show(const std::vector<TutorialSplashInfo>& splashes,
                           const engine::Ref<engine::Transform>& container,
                           const std::vector<engine::Ref<engine::GameObject>>& assets,
                           const std::vector<std::string>& failures) {
    // Creating, hiding and opening a window can run code that destroys this manager, so the guard
    // is read again after each of these steps before the loop goes on.
    const engine::AliveGuard alive(this);
    for (std::size_t i = 0; i < splashes.size() && i < assets.size(); ++i) {
        const TutorialSplashInfo& info = splashes[i];
        const engine::GameObject* asset = assets[i].Get();
        if (!asset) {
            // The fallback text serves a load that gave no object and left no reason in its slot.
            LogFailed(info.Id, i < failures.size() && !failures[i].empty() ? failures[i] : "no such asset");
            continue;
        }
        if (!asset->GetComponent<VSplash>()) {
            LogFailed(info.Id, "the asset has no splash");
            continue;
        }
        VSplash* splash = nullptr;
        try {
            // An exception here is logged against this splash alone, and the loop moves on to the
            // next one.
            splash = FullscreenCreator::Create<VSplash>(asset, container.Get());
        } catch (const std::exception& e) {
            LogFailed(info.Id, e.what());
            continue;
        }
        if (!alive) return;
        if (!splash) continue;
        engine::GameObject* object = splash->gameObject();
        // The window manager opens it in its turn.
        if (object->activeSelf()) object->SetActive(false);
        if (!alive) return;
        const engine::Ref<engine::GameObject> weak(object);
        // The handler holds the object by Ref, so a second press after the destruction finds
        // nothing to destroy. AddTo ties the subscription to the object's own life.
        rx::AddTo(splash->OnOk().Add([weak] {
            if (weak) engine::Object::Destroy(weak.Get());
        }),
                  *object);
        WindowsService::Instance().ShowWindow(object, info.Level, true, info.Parent, false);
        if (!alive) return;
    }
}

void TutorialManager::OnDestroy() {
    // A set still loading shows nothing, and its busy request ends with it.
    auto loading = std::move(_loading);
    // A moved-from map is valid but not certain to be empty. Clearing it means that a handler
    // running during the disposals below finds no entry and shows nothing.
    _loading.clear();
    for (auto& [key, item] : loading) {
        item->Subscription.Dispose();
        item->Busy.Release();
    }
}
