/*
 * Listens for scene loads and start-up reloads, and asks the application to quit when the named
 * scene is ready or the reloads pile up. A load of the named scene starts a check on every frame,
 * which ends itself once the scene is gone or the loading screen is hidden. The three
 * subscriptions capture `this`, so the destructor has to drop them.
 */
#include "app/QuitOnScene.h"

#include <ostream>

#include "app/startup/PreloadPresenter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "rx/MainThreadScheduler.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

// Found, not created: a run without a loading screen gets none from asking.
bool LoadingScreenHidden() {
    const VLoadingScreen* screen = engine::Object::FindObjectOfType<VLoadingScreen>(true);
    return !screen || !screen->gameObject()->activeInHierarchy();
}

}  // namespace

QuitOnScene::QuitOnScene(std::string sceneName, std::ostream& out, std::ostream& err)
    : _sceneName(std::move(sceneName)), _out(out), _err(err) {
    _sceneLoaded = engine::SceneManager::sceneLoaded().Add(
        [this](engine::Scene scene, engine::LoadSceneMode) { OnLoaded(scene); });
    _reload = PreloadPresenter::OnReload().Add([this](const std::string& reason) { OnReload(reason); });
}

QuitOnScene::~QuitOnScene() {
    _sceneLoaded.Dispose();
    _reload.Dispose();
    _readyCheck.Dispose();
}

void QuitOnScene::OnLoaded(const engine::Scene& scene) {
    _out << SCENE_LINE << scene.name() << std::endl;
    if (scene.name() != _sceneName) return;
    _loaded = scene;
    // The old check goes first, so that a second load of the scene leaves one check running and
    // not two.
    _readyCheck.Dispose();
    _readyCheck = rx::MainThread().EveryUpdate([this] { CheckReady(); });
}

void QuitOnScene::CheckReady() {
    if (!_loaded.isLoaded()) {
        // Left before it was ready; a later load of it starts the wait again.
        _readyCheck.Dispose();
        return;
    }
    if (!LoadingScreenHidden()) return;
    _readyCheck.Dispose();
    engine::Application::Quit();
}

void QuitOnScene::OnReload(const std::string& reason) {
    // Nothing sets the count back: the first and second reload return here, the third goes on to
    // quit.
    if (++_reloads < RELOADS_BEFORE_GIVING_UP) return;
    _err << "kestrom-client: scene 0 was reloaded " << _reloads << " times in a row without " << _sceneName
         << " ready; the last reload was for " << reason << std::endl;
    engine::Application::Quit(EXIT_RELOADING);
}
