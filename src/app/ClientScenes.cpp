#include "app/ClientScenes.h"

#include <string>

#include "app/FirstSceneStandIn.h"
#include "app/StandInScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void ClientScenes::Register() {
    // Scene 0 is a stand-in too, until the start-up's presenters exist.
    engine::SceneManager::RegisterScene(
        FIRST_SCENE, [] { engine::GameObject::Create(FIRST_SCENE)->AddComponent<FirstSceneStandIn>(); }, 0);
    for (std::string_view name : STAND_INS) StandInScene::Register(std::string(name));
}
