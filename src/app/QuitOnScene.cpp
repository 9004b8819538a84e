#include "app/QuitOnScene.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"

QuitOnScene::QuitOnScene(std::string sceneName) : _sceneName(std::move(sceneName)) {
    _loaded = engine::SceneManager::sceneLoaded().Add([this](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() == _sceneName) engine::Application::Quit();
    });
}

QuitOnScene::~QuitOnScene() {
    _loaded.Dispose();
}
