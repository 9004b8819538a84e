/*
 * Keeps the registered scene builders, the loaded scenes and a first-in, first-out queue of load
 * and unload requests. Public calls validate and queue; RunPendingLoads later takes requests off
 * the front and passes them to Perform or UnloadNow, which run scene code and raise the events.
 * Scene code can call back into this class at those points, so the loops work on copies or weak
 * references and the state is updated before listeners hear of it. The persistent scene is held
 * apart from the loaded ones, which is why single loads, lookups and counts pass it by.
 */
#include "engine/core/SceneSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/SceneData.h"

namespace engine {

namespace {
// What an asynchronous request reports from the frame that prepares it until Complete sets 1.
constexpr float ReadyProgress = 0.9f;

// A failing listener is logged; the load it listens to still completes.
template <class Event, class... Args>
void RaiseGuarded(const Event& event, const Args&... args) {
    try {
        event.Raise(args...);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}
}  // namespace

SceneSystem::SceneSystem(Engine& engine) : _engine(engine) {}

SceneSystem::~SceneSystem() = default;

int SceneSystem::Register(std::string name, SceneBuilder builder, int buildIndex) {
    if (FindEntry(name) >= 0) {
        Debug::LogError("A scene named '" + name + "' is already registered");
        return -1;
    }
    // A negative index means one past the highest in use, and gaps are not filled: with 0 and 5
    // taken the next is 6, and the first scene gets 0.
    if (buildIndex < 0) {
        buildIndex = 0;
        for (const auto& e : _entries) buildIndex = std::max(buildIndex, e.buildIndex + 1);
    } else if (FindEntry(buildIndex) >= 0) {
        Debug::LogError("Build index " + std::to_string(buildIndex) + " is already taken");
        return -1;
    }
    // Entries are appended and never removed or reordered, so the position stored in a queued
    // Request still names the same scene when it is performed.
    _entries.push_back(Entry{std::move(name), buildIndex, std::move(builder)});
    return buildIndex;
}

int SceneSystem::FindEntry(std::string_view name) const {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneSystem::FindEntry(int buildIndex) const {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].buildIndex == buildIndex) return static_cast<int>(i);
    return -1;
}

bool SceneSystem::LoadScene(std::string_view name, LoadSceneMode mode) {
    const int entry = FindEntry(name);
    if (entry < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // The null operation marks a plain load, which skips the preparing frame and the activation
    // check in RunPendingLoads.
    _pending.push_back(Request{entry, mode, nullptr, {}, false});
    return true;
}

bool SceneSystem::LoadScene(int buildIndex, LoadSceneMode mode) {
    const int entry = FindEntry(buildIndex);
    if (entry < 0) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    _pending.push_back(Request{entry, mode, nullptr, {}, false});
    return true;
}

AsyncOperation SceneSystem::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const int entry = FindEntry(name);
    if (entry < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build settings");
        return {};
    }
    return QueueAsync(entry, mode);
}

AsyncOperation SceneSystem::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const int entry = FindEntry(buildIndex);
    if (entry < 0) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings");
        return {};
    }
    return QueueAsync(entry, mode);
}

AsyncOperation SceneSystem::QueueAsync(int entry, LoadSceneMode mode) {
    auto operation = std::make_shared<detail::AsyncOperationState>();
    _pending.push_back(Request{entry, mode, operation, {}, false});
    return AsyncOperation(operation);
}

AsyncOperation SceneSystem::UnloadSceneAsync(const Scene& scene) {
    // Handles compare by the scene data they share, not by name, so of two loaded copies of one
    // scene exactly the given one is found. The persistent scene is not in this list and is
    // refused.
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return Scene(s) == scene; });
    if (it == _loaded.end()) {
        Debug::LogError("Scene to unload is invalid or not loaded");
        return {};
    }
    if (_loaded.size() == 1) {
        Debug::LogError("Unloading the last loaded scene is not supported");
        return {};
    }
    auto operation = std::make_shared<detail::AsyncOperationState>();
    // Entry -1 marks an unload. The scene is held weakly because an earlier request in the queue
    // may unload it first.
    _pending.push_back(Request{-1, LoadSceneMode::Additive, operation, *it, false});
    return AsyncOperation(operation);
}

Scene SceneSystem::CreateScene(std::string name) {
    if (GetSceneByName(name).IsValid()) {
        Debug::LogError("A scene named '" + name + "' is already loaded");
        return {};
    }
    // The new scene does not become active, so objects created next still go to the current active
    // scene, if there is one.
    auto data = NewScene(std::move(name), -1);
    _loaded.push_back(data);
    return Scene(data);
}

Scene SceneSystem::GetActiveScene() const {
    return _active ? Scene(_active) : Scene();
}

bool SceneSystem::SetActiveScene(const Scene& scene) {
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return Scene(s) == scene; });
    if (it == _loaded.end()) return false;
    // Activating the scene that is already active succeeds without raising the event.
    if (*it == _active) return true;
    Scene previous = GetActiveScene();
    _active = *it;
    RaiseGuarded(_activeSceneChanged, previous, Scene(_active));
    return true;
}

// Searches in load order, so when a scene is loaded twice additively the earlier copy is returned.
Scene SceneSystem::GetSceneByName(std::string_view name) const {
    for (const auto& s : _loaded)
        if (s->name == name) return Scene(s);
    return {};
}

Scene SceneSystem::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : _loaded)
        if (s->buildIndex == buildIndex) return Scene(s);
    return {};
}

Scene SceneSystem::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return {};
    return Scene(_loaded[static_cast<std::size_t>(index)]);
}

void SceneSystem::MoveGameObjectToScene(GameObject& object, const Scene& scene) {
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return Scene(s) == scene; });
    if (it == _loaded.end()) {
        Debug::LogError("MoveGameObjectToScene: the target scene is not loaded");
        return;
    }
    if (object._parent) {
        Debug::LogError("MoveGameObjectToScene: only root objects can be moved");
        return;
    }
    MoveRoot(object, **it);
}

void SceneSystem::MakePersistent(GameObject& object) {
    if (object._parent) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    // An object outside every scene, such as a prefab, or one already being destroyed stays where
    // it is.
    if (!object._scene || object._destroying) return;
    if (!_persistent) _persistent = NewScene("DontDestroyOnLoad", -1);
    MoveRoot(object, *_persistent);
}

// Ownership passes from the old scene's roots to the target's, and then the whole subtree is
// pointed at its new scene. UnloadNow relies on that pointer to tell which roots are still its
// own.
void SceneSystem::MoveRoot(GameObject& object, detail::SceneData& target) {
    if (object._scene == &target) return;
    auto owned = object.Detach();
    if (!owned) return;
    target.roots.push_back(std::move(owned));
    object.SetSceneRecursive(&target);
}

std::shared_ptr<detail::SceneData> SceneSystem::NewScene(std::string name, int buildIndex) {
    auto data = std::make_shared<detail::SceneData>();
    data->name = std::move(name);
    data->buildIndex = buildIndex;
    // Incremented before use, so the first scene gets 1 and 0 stays the handle of an empty Scene.
    data->handle = ++_nextHandle;
    return data;
}

// Picks the scene that receives a new object: the innermost one being built, else the active one,
// else the first loaded, which becomes active. With nothing loaded it makes an "Untitled" scene,
// so the result is never null.
detail::SceneData* SceneSystem::CreationTarget() {
    if (!_building.empty()) return _building.back();
    if (!_active) {
        if (!_loaded.empty()) {
            _active = _loaded.front();
        } else {
            _active = NewScene("Untitled", -1);
            _loaded.push_back(_active);
        }
    }
    return _active.get();
}

void SceneSystem::RunPendingLoads() {
    // Only what was asked for before this phase: a load asked for while a scene loads (from
    // its Awake, a loaded listener) waits for the next frame, so a self-reloading scene
    // still lets the frame end.
    for (std::size_t asked = _pending.size(); asked > 0 && !_pending.empty(); --asked) {
        Request& request = _pending.front();
        // Returning here also holds back the requests behind this one. With an asynchronous A and
        // then a plain B queued, the first call only prepares A; the next performs A and then B,
        // if A may activate.
        if (request.operation && !request.prepared) {
            // Content is made ready in one frame and switched in no sooner than the next.
            request.prepared = true;
            request.operation->progress = ReadyProgress;
            return;
        }
        // A load that may not activate yet stays at the front and blocks the rest of the queue.
        // Unloads ignore the flag.
        if (request.operation && request.entry >= 0 && !request.operation->allowSceneActivation) return;
        // Taken off the queue before any scene code runs, because that code may queue requests of
        // its own.
        Request current = std::move(request);
        _pending.pop_front();
        if (current.entry >= 0) {
            Perform(_entries[static_cast<std::size_t>(current.entry)], current.mode);
        } else if (auto scene = current.unload.lock(); scene && scene->loaded) {
            // UnloadNow may pick another active scene but does not announce it, so the change is
            // detected here. If the scene is already gone, the work is skipped and the operation
            // still completes.
            const Scene previous = GetActiveScene();
            UnloadNow(scene, true);
            if (!(GetActiveScene() == previous))
                RaiseGuarded(_activeSceneChanged, previous, GetActiveScene());
        }
        Complete(current);
    }
}

// Progress and done are set first, so that listeners to completed see a finished operation.
void SceneSystem::Complete(Request& request) {
    if (!request.operation) return;
    request.operation->progress = 1.0f;
    request.operation->done = true;
    RaiseGuarded(request.operation->completed);
}

void SceneSystem::Perform(const Entry& entry, LoadSceneMode mode) {
    // Read before unloading, which changes the active scene; the handle lets listeners still
    // identify the old one.
    Scene previous = GetActiveScene();
    if (mode == LoadSceneMode::Single) {
        // A copy, because UnloadNow erases each scene from the loaded list.
        auto loaded = _loaded;
        for (auto& scene : loaded) UnloadNow(scene, true);
    }
    auto data = NewScene(entry.name, entry.buildIndex);
    _loaded.push_back(data);
    if (mode == LoadSceneMode::Single || !_active) _active = data;

    // While the scene is on this stack CreationTarget returns it, so the builder's objects land
    // here even in an additive load. Activation is suspended so that no Awake runs against
    // half-built content.
    _building.push_back(data.get());
    _engine.SuspendActivation();
    try {
        if (entry.builder) entry.builder();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    // Reached after a throwing builder too: whatever it had created stays in the scene and is
    // activated.
    _building.pop_back();
    // Held as Refs because a hook run by ResumeActivation may destroy a root that is still waiting
    // its turn.
    std::vector<Ref<GameObject>> roots;
    for (auto& root : data->roots) roots.emplace_back(root.get());
    _engine.ResumeActivation(roots);

    RaiseGuarded(_sceneLoaded, Scene(data), mode);
    // Skipped for an additive load beside an active scene, and when a hook or listener has
    // meanwhile activated another scene.
    if (_active == data && !(previous == Scene(data)))
        RaiseGuarded(_activeSceneChanged, previous, Scene(data));
}

// The pointer passed in must not be an element of the loaded list, since the erase below would
// change it while it is in use; callers pass their own copy. Hooks run while the scene still
// counts as loaded, and sceneUnloaded comes after it has left the list.
void SceneSystem::UnloadNow(const std::shared_ptr<detail::SceneData>& scene, bool raise) {
    std::vector<Ref<GameObject>> roots;
    for (auto& root : scene->roots) roots.emplace_back(root.get());
    // A hook may move a later root out (DontDestroyOnLoad, another scene): it is no longer ours.
    for (auto& ref : roots)
        if (GameObject* root = ref.Get(); root && root->_scene == scene.get())
            detail::Lifecycle::Destroy(*root);
    // Whatever the OnDestroy hooks created in the dying scene goes with it.
    for (int guard = 0; !scene->roots.empty() && guard < 100000; ++guard) {
        // A root already being destroyed is detached and handed to the engine; another is
        // destroyed first. The bound ends the loop if hooks keep creating objects.
        GameObject& object = *scene->roots.front();
        if (object._destroying)
            _engine.Bury(object.Detach());
        else
            detail::Lifecycle::Destroy(object);
    }
    scene->loaded = false;
    std::erase(_loaded, scene);
    if (_active == scene) _active = _loaded.empty() ? nullptr : _loaded.front();
    if (raise) RaiseGuarded(_sceneUnloaded, Scene(scene));
}

void SceneSystem::ForEachRoot(const std::function<bool(GameObject&)>& visit) const {
    // Indexes and rereads the size so that a visit may append roots. A false from the visitor ends
    // the whole walk, the persistent scene included. The visitor must not add or remove loaded
    // scenes.
    auto visitScene = [&](const detail::SceneData& scene) {
        for (std::size_t i = 0; i < scene.roots.size(); ++i)
            if (!visit(*scene.roots[i])) return false;
        return true;
    };
    for (const auto& scene : _loaded)
        if (!visitScene(*scene)) return;
    if (_persistent) visitScene(*_persistent);
}

void SceneSystem::UnloadEverything() {
    // Dropped requests are not completed, so their listeners are not called.
    _pending.clear();
    // OnDestroy hooks may create objects (and so a fresh active scene); go again until none is left.
    for (int round = 0; round < 8 && (!_loaded.empty() || _persistent); ++round) {
        auto loaded = _loaded;
        for (auto& scene : loaded) UnloadNow(scene, false);
        if (_persistent) {
            // Moved out first, so that a hook calling MakePersistent starts a fresh persistent
            // scene, which the next round unloads.
            auto persistent = std::move(_persistent);
            UnloadNow(persistent, false);
        }
        _active.reset();
    }
}

}  // namespace engine
