#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/CreaturesCacheService.h"
#include "core/LocalizationService.h"
#include "core/ProfileService.h"
#include "core/WorldConfigCacheService.h"
#include "creatures/CTeamManager.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/SubclassTranslation.h"
#include "progress/MapPresenter.h"
#include "progress/MarkerInformation.h"
#include "progress/MarkerInformationPresenter.h"
#include "support/MapFixtures.h"
#include "support/MapServerTest.h"
#include "ui/ProfileAlternativesMessage.h"
#include "ui/VLoadingScreen.h"
#include "ui/WindowsService.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
namespace json = boost::json;

// The map against the stand-in game server over a real socket: a marker's mission window
// enters the battle, or shows the server's refusal.
class MissionWindowTest : public MapServerTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartServer(BattleEnterAnswer());

        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{"battle_enter_no_energy", "Not enough energy."}, {"button_ok", "OK"}};
        LocalizationService::Instance().SetTranslation(translation);
        OpenMap();
    }
    virtual json::array BattleEnterAnswer() {
        return json::array{json::object{{"code", 0}, {"battle_id", "b-map-7"}}};
    }

    // Presses the marker and the window's main button; true when the window opened.
    MarkerInformation* OpenMission(int map, int marker) {
        auto* presenter = engine::Object::FindObjectOfType<MapPresenter>();
        while (presenter->CurrentCompany() != map) {
            GameObject::Find("Canvas/Next Company")->GetComponent<engine::Button>()->onClick().Invoke();
        }
        engine::PointerEventData press(nullptr);
        map_fixtures::Marker(map, marker)->OnPressed.Raise(press);
        RunFrames(1);
        auto* view = engine::Object::FindObjectOfType<MarkerInformation>();
        EXPECT_NE(view, nullptr) << "the window is open";
        return view;
    }
    void PressMain(MarkerInformation& view) {
        view.MainButton()->Button()->onClick().Invoke();
        RunFor({0.2});
    }
    std::vector<devserver::ReceivedCall> BattleEnters() const { return Calls("profile.map.battle_enter"); }
    bool InBattle() {
        return WaitFor([] { return SceneManager::GetActiveScene().name() == "Battle"; }, {10.0}, {0.05});
    }
    static const SubclassMissions& Mission(int map, int marker) {
        return *WorldConfigCacheService::Instance().GetMission(map, marker);
    }
};

TEST_F(MissionWindowTest, AMissionWithoutOpenSlotsEntersWithTheSavedTeamsCreatures) {
    CreaturesCacheService::SaveTeamCache(&Mission(2, 1), {"c_fairy", "", "c_bear"});
    MainServerService::BattleId = "";
    MainServerService::IsMultiplayer = true;
    MarkerInformation* view = OpenMission(2, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->MainButton()->StateIndex(), MarkerInformation::STATE_BATTLE)
        << "a preset and a locked slot";
    EXPECT_FALSE(view->WinButton()->gameObject()->activeSelf()) << "not a debug profile";
    PressMain(*view);

    ASSERT_TRUE(InBattle()) << Host().LogText();
    EXPECT_EQ(MainServerService::BattleId, "b-map-7");
    EXPECT_FALSE(MainServerService::IsMultiplayer);
    ASSERT_EQ(BattleEnters().size(), 1u);
    EXPECT_EQ(json::serialize(BattleEnters()[0].Arguments),
              R"({"fill_creature_list":["c_fairy","c_bear"],"map_id":2,"marker_id":1})")
        << "empty entries left out, the order kept";
}

TEST_F(MissionWindowTest, AnOpenSlotGoesThroughTeamSelectionSavedOrCancelled) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const Case c : {Case{"cancel", true}, Case{"save", false}}) {
        SCOPED_TRACE(c.name);
        MarkerInformation* view = OpenMission(1, 4);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->MainButton()->StateIndex(), MarkerInformation::STATE_TEAM);
        PressMain(*view);
        RunFrames(1);
        CTeamManager* team = nullptr;
        for (CTeamManager* candidate : engine::Object::FindObjectsOfType<CTeamManager>(false))
            if (candidate->Mission()) team = candidate;
        ASSERT_NE(team, nullptr) << "the copy is open";
        EXPECT_EQ(team->Mission()->MarkerId, 4);
        EXPECT_EQ(team->transform()->GetSiblingIndex(), view->transform()->GetSiblingIndex() + 1)
            << "drawn right above the mission window";
        if (c.cancel) {
            team->CloseCallback(true);
            engine::Object::Destroy(team->gameObject());
            RunFor({1.0});
            EXPECT_TRUE(view->gameObject()->activeSelf()) << "the mission window stays";
            view->GetComponent<VWindowAnimation>()->CloseHandle();
            RunFor({1.0});
        } else {
            CreaturesCacheService::SaveTeamCache(team->Mission().operator->(), {"c_fairy", "c_fairy_2"});
            team->CloseCallback(false);
            ASSERT_TRUE(InBattle()) << Host().LogText();
            ASSERT_EQ(BattleEnters().size(), 1u) << "the cancel before sent nothing";
            EXPECT_EQ(json::serialize(BattleEnters()[0].Arguments),
                      R"({"fill_creature_list":["c_fairy","c_fairy_2"],"map_id":1,"marker_id":4})");
        }
    }
}

TEST_F(MissionWindowTest, TheMapHidesTheLoadingScreenThatCoveredTheSceneChange) {
    bool shown = false;
    VLoadingScreen::Instance()->SetVisible(true).Subscribe([&](rx::Unit) { shown = true; });
    ASSERT_TRUE(RunUntil([&] { return shown; }));
    ASSERT_TRUE(SceneManager::LoadScene(MapScene::SCENE_NAME));
    RunFor({VLoadingScreen::MIN_LOADING_TIME_SEC + 1.0});
    EXPECT_EQ(VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
}

TEST_F(MissionWindowTest, ADebugProfileDeclaresTheMissionWonOncePerSetup) {
    ProfileIsDebugResponse debug;
    debug.Debug = true;
    ProfileService::Instance().UserInformation = debug;
    const int gold = InventoryService::Instance().GetCountItem("gold");
    MarkerInformation* view = OpenMission(1, 6);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->WinButton()->gameObject()->activeSelf());
    view->WinButton()->onClick().Invoke();
    view->WinButton()->onClick().Invoke();
    ASSERT_TRUE(
        WaitFor([&] { return InventoryService::Instance().GetCountItem("gold") == gold + 250; }, {10.0}))
        << Host().LogText();
    int wins = 0;
    for (const auto& call : server->Calls())
        if (call.Procedure == "profile.debug.battle_won") {
            ++wins;
            EXPECT_EQ(json::serialize(call.Arguments), R"({"map_id":1,"marker_id":6})");
        }
    EXPECT_EQ(wins, 1) << "the button acts once";
    EXPECT_FALSE(view->WinButton()->interactable());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), MapScene::SCENE_NAME);
}

class RefusedMissionTest : public MissionWindowTest {
protected:
    json::array BattleEnterAnswer() override {
        return json::array{json::parse(
            R"({"code":2,"error":"no energy","user_text":[{"key":["battle_enter_no_energy"],"params":[]}]})")};
    }
};

TEST_F(RefusedMissionTest, ARefusalShowsItsTextAndLeavesTheLoadingScreen) {
    MarkerInformation* view = OpenMission(4, 1);
    ASSERT_NE(view, nullptr);
    view->GetComponent<MarkerInformationPresenter>()->BattlePressedHandle();
    ProfileAlternativesMessage* box = ProfileAlternativesMessage::Instance();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(WaitFor([&] { return box->gameObject()->activeSelf(); }, {10.0}, {0.05})) << Host().LogText();
    EXPECT_EQ(box->transform()->Find("Description")->GetComponent<engine::Text>()->text(),
              "Not enough energy.");
    ASSERT_EQ(BattleEnters().size(), 1u);
    EXPECT_EQ(json::serialize(BattleEnters()[0].Arguments),
              R"({"fill_creature_list":[],"map_id":4,"marker_id":1})")
        << "nothing saved for the mission: no creatures";
    RunFor({5.0});
    EXPECT_EQ(SceneManager::GetActiveScene().name(), MapScene::SCENE_NAME);
    EXPECT_EQ(VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f)
        << "the player is back on the map";
}

}  // namespace
