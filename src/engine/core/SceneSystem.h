#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/LoadSceneMode.h"
#include "engine/core/Scene.h"
#include "rx/Event.h"

namespace engine {

class Engine;
class GameObject;

namespace detail {
struct SceneData;
}

// Builds a scene's content: creates its objects (GameObject::Create puts them into the
// scene being built). Awake and OnEnable of the content run after the builder returns.
using SceneBuilder = std::function<void()>;

// The scenes behind SceneManager: the registered builders, the loaded scenes, the
// persistent scene of objects kept across loads, and the queue of requested loads.
// A load requested with LoadScene happens in the next frame, before Start (see Engine).
class SceneSystem {
public:
    explicit SceneSystem(Engine& engine);
    ~SceneSystem();
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    // Registers a scene; its build index is `buildIndex` or, when -1, the next free one.
    // Returns the index used (-1 if the index or the name is already taken).
    int Register(std::string name, SceneBuilder builder, int buildIndex = -1);
    int sceneCountInBuildSettings() const { return static_cast<int>(_entries.size()); }

    // False (with an error logged) when no such scene is registered.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation UnloadSceneAsync(const Scene& scene);

    // An empty scene, loaded additively at once.
    Scene CreateScene(std::string name);
    Scene GetActiveScene() const;
    bool SetActiveScene(const Scene& scene);
    Scene GetSceneByName(std::string_view name) const;
    Scene GetSceneByBuildIndex(int buildIndex) const;
    // Loaded scenes, the persistent one not counted.
    int sceneCount() const { return static_cast<int>(_loaded.size()); }
    Scene GetSceneAt(int index) const;
    void MoveGameObjectToScene(GameObject& object, const Scene& scene);
    void MakePersistent(GameObject& object);

    const rx::Event<Scene, LoadSceneMode>& sceneLoaded() const { return _sceneLoaded; }
    const rx::Event<Scene>& sceneUnloaded() const { return _sceneUnloaded; }
    const rx::Event<Scene, Scene>& activeSceneChanged() const { return _activeSceneChanged; }

    // Engine side.
    detail::SceneData* CreationTarget();
    void RunPendingLoads();
    // Roots of every loaded scene in load order, then the persistent scene's.
    void ForEachRoot(const std::function<bool(GameObject&)>& visit) const;
    void UnloadEverything();

private:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct Request {
        int entry = -1;  // into _entries; -1 for an unload
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<detail::AsyncOperationState> operation;  // null for LoadScene
        std::weak_ptr<detail::SceneData> unload;
        bool prepared = false;
    };

    int FindEntry(std::string_view name) const;
    int FindEntry(int buildIndex) const;
    AsyncOperation QueueAsync(int entry, LoadSceneMode mode);
    void Perform(const Entry& entry, LoadSceneMode mode);
    void UnloadNow(const std::shared_ptr<detail::SceneData>& scene, bool raise);
    void MoveRoot(GameObject& object, detail::SceneData& target);
    std::shared_ptr<detail::SceneData> NewScene(std::string name, int buildIndex);
    void Complete(Request& request);

    Engine& _engine;
    std::vector<Entry> _entries;
    std::vector<std::shared_ptr<detail::SceneData>> _loaded;
    std::shared_ptr<detail::SceneData> _active;
    std::shared_ptr<detail::SceneData> _persistent;
    std::vector<detail::SceneData*> _building;
    std::deque<Request> _pending;
    int _nextHandle = 0;
    rx::Event<Scene, LoadSceneMode> _sceneLoaded;
    rx::Event<Scene> _sceneUnloaded;
    rx::Event<Scene, Scene> _activeSceneChanged;
};

}  // namespace engine
