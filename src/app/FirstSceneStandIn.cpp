/*
 * Moves on to the "Preloader" scene when its object starts.
 */
#include "app/FirstSceneStandIn.h"

#include "engine/core/SceneManager.h"

void FirstSceneStandIn::Start() {
    engine::SceneManager::LoadScene("Preloader");
}
