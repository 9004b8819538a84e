/*
 * Loads a scene by name through the installed loader, or through the engine's SceneManager when
 * there is none. SetLoader and LoadSceneAsync share one resettable state.
 */
#include "ui/SceneLoader.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singletons.h"

namespace {

struct LoaderState {
    SceneLoader::Loader loader;
};

}  // namespace

void SceneLoader::SetLoader(Loader loader) {
    engine::ResettableState<LoaderState>().loader = std::move(loader);
}

void SceneLoader::LoadSceneAsync(const std::string& sceneName) {
    // A copy: the loader may replace itself while it runs.
    const Loader loader = engine::ResettableState<LoaderState>().loader;
    // Covers both routes. The caller gets no sign of a failure that was logged here.
    try {
        if (loader)
            loader(sceneName);
        else
            engine::SceneManager::LoadSceneAsync(sceneName);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}
