/*
 * Forwards static calls to the SceneSystem of whichever engine is current, so no scene state is
 * kept here. Requests to load or unload go into that system's queue and take effect when it runs
 * its pending loads, while creating, activating, finding and moving act at once.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Looked up afresh on each call, so that a call made after the current engine changes reaches the
// new engine's scenes.
SceneSystem& Scenes() {
    return Engine::Current().Scenes();
}
}  // namespace

int SceneManager::RegisterScene(std::string name, SceneBuilder builder, int buildIndex) {
    return Scenes().Register(std::move(name), std::move(builder), buildIndex);
}
int SceneManager::sceneCountInBuildSettings() {
    return Scenes().sceneCountInBuildSettings();
}
// True means the load was queued: right after the call GetActiveScene still returns the old scene.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return Scenes().LoadScene(name, mode);
}
bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return Scenes().LoadScene(buildIndex, mode);
}
AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Scenes().LoadSceneAsync(name, mode);
}
AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Scenes().LoadSceneAsync(buildIndex, mode);
}
AsyncOperation SceneManager::UnloadSceneAsync(const Scene& scene) {
    return Scenes().UnloadSceneAsync(scene);
}
Scene SceneManager::CreateScene(std::string name) {
    return Scenes().CreateScene(std::move(name));
}
Scene SceneManager::GetActiveScene() {
    return Scenes().GetActiveScene();
}
bool SceneManager::SetActiveScene(const Scene& scene) {
    return Scenes().SetActiveScene(scene);
}
Scene SceneManager::GetSceneByName(std::string_view name) {
    return Scenes().GetSceneByName(name);
}
Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    return Scenes().GetSceneByBuildIndex(buildIndex);
}
Scene SceneManager::GetSceneAt(int index) {
    return Scenes().GetSceneAt(index);
}
int SceneManager::sceneCount() {
    return Scenes().sceneCount();
}
// SceneSystem takes a reference, so a null object is dropped here without a log entry.
void SceneManager::MoveGameObjectToScene(GameObject* object, const Scene& scene) {
    if (object) Scenes().MoveGameObjectToScene(*object, scene);
}
// The event is a member of the current engine's SceneSystem, so the reference must not outlive
// that engine, and another engine raises its own.
const rx::Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Scenes().sceneLoaded();
}
const rx::Event<Scene>& SceneManager::sceneUnloaded() {
    return Scenes().sceneUnloaded();
}
const rx::Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return Scenes().activeSceneChanged();
}

}  // namespace engine
