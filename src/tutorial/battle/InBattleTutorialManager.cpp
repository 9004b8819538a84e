/*
 * Loads and places the tutorial of a single-player tutorial mission. Awake and Instance fill the
 * same cached reference, whichever runs first. Init reads Battle::MissionId, so it must run after
 * that is set.
 */
#include "tutorial/battle/InBattleTutorialManager.h"

#include "battle_view/Battle.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "net/MainServerService.h"
#include "ui/windows/CanvasFinder.h"

bool InBattleTutorialManager::IsTutorialMission(const std::string& missionId) {
    return missionId == "0_0" || missionId == "0_1" || missionId == "0_2";
}

InBattleTutorialManager* InBattleTutorialManager::Instance() {
    if (!_instance) _instance = engine::Object::FindObjectOfType<InBattleTutorialManager>();
    return _instance.Get();
}

void InBattleTutorialManager::Awake() {
    if (!_instance) _instance = this;
}

void InBattleTutorialManager::Init() {
    if (MainServerService::IsMultiplayer || !IsTutorialMission(Battle::MissionId)) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // A second join of the same scene starts the tutorial afresh, not beside the first.
    if (_tutorial) engine::Object::Destroy(_tutorial.Get());
    // Cleared before the load, so without an asset Tutorial() gives null and not the one just
    // destroyed.
    _tutorial = nullptr;
    const engine::GameObject* asset =
        engine::Resources::Load<engine::GameObject>(RESOURCE_PREFIX + Battle::MissionId);
    if (!asset) return;
    engine::Transform* parent = nullptr;
    if (engine::Canvas* canvas = CanvasFinder::DefaultCanvas()) {
        // Without the container the canvas itself is the parent; without a canvas the parent stays
        // null.
        parent = canvas->transform()->Find(TUTORIAL_CONTAINER);
        if (!parent) parent = canvas->transform();
    }
    _tutorial = engine::Object::Instantiate(asset, parent, false);
}
