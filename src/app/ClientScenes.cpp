/*
 * Tells the scene manager how to build the client's scenes: the first two each get one new object
 * with the component that runs that step of the start-up, and the others register themselves.
 */
#include "app/ClientScenes.h"

#include "app/startup/PrePreloadPresenter.h"
#include "app/startup/PreloadPresenter.h"
#include "battle_view/BattleScene.h"
#include "devtools/TestBattlesContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "progress/MapScene.h"
#include "town/TownScene.h"

void ClientScenes::Register() {
    // Build index 0 is what LoadScene(0) asks for when the start-up begins again.
    engine::SceneManager::RegisterScene(
        FIRST_SCENE, [] { engine::GameObject::Create(FIRST_SCENE)->AddComponent<PrePreloadPresenter>(); }, 0);
    engine::SceneManager::RegisterScene(PrePreloadPresenter::PRELOADER_SCENE, [] {
        engine::GameObject::Create(PrePreloadPresenter::PRELOADER_SCENE)->AddComponent<PreloadPresenter>();
    });
    MapScene::Register();
    BattleScene::Register();
    TownScene::Register();
    TestBattlesContent::Register();
}
