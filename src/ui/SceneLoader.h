#pragma once

#include <functional>
#include <string>

// The interface's one way to load a scene by name. The asset-bundle manager installs its
// loader here; until it does, the engine's scene manager loads the scene. A loader that
// throws is logged. Main thread only; back to the engine's loading at every singletons'
// reset.
class SceneLoader {
public:
    using Loader = std::function<void(const std::string& sceneName)>;

    static void SetLoader(Loader loader);
    static void LoadSceneAsync(const std::string& sceneName);
};
