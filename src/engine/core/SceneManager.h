#pragma once

#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/LoadSceneMode.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "rx/Event.h"

namespace engine {

// The current engine's scenes (see SceneSystem). Loads happen in the next frame; a
// single load destroys every object not kept with DontDestroyOnLoad. The order around
// a load: old scenes unload (OnDisable/OnDestroy, sceneUnloaded), the new scene's
// builder runs, its Awake/OnEnable run, sceneLoaded, activeSceneChanged, then Start.
class SceneManager {
public:
    static int RegisterScene(std::string name, SceneBuilder builder, int buildIndex = -1);
    static int sceneCountInBuildSettings();

    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation UnloadSceneAsync(const Scene& scene);

    static Scene CreateScene(std::string name);
    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static Scene GetSceneAt(int index);
    static int sceneCount();
    static void MoveGameObjectToScene(GameObject* object, const Scene& scene);

    static const rx::Event<Scene, LoadSceneMode>& sceneLoaded();
    static const rx::Event<Scene>& sceneUnloaded();
    static const rx::Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace engine
