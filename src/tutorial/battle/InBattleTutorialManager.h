#pragma once

#include <string>

#include "battle_view/BattleScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The battle scene's keeper of the mission's tutorial. Once the join's reply has named the
// mission (Battle::MissionId), Init puts the built-in tutorial "InBattleTutorial/<mission>"
// under the default canvas's "Tutorial Container"; a multiplayer battle or a mission
// without a tutorial removes the manager instead.
class InBattleTutorialManager : public engine::MonoBehaviour {
public:
    static constexpr const char* RESOURCE_PREFIX = "InBattleTutorial/";
    static constexpr const char* TUTORIAL_CONTAINER = BattleScene::TUTORIAL_CONTAINER;
    static constexpr const char* TYPE_NAME = BattleScene::TUTORIAL_MANAGER;

    static bool IsTutorialMission(const std::string& missionId);

    // The cached manager, else the one in the scene; null without one.
    static InBattleTutorialManager* Instance();
    void Init();
    // The tutorial Init created; null before, or without one.
    engine::GameObject* Tutorial() const { return _tutorial.Get(); }

protected:
    void Awake() override;

private:
    static inline engine::Ref<InBattleTutorialManager> _instance;
    engine::Ref<engine::GameObject> _tutorial;
};
