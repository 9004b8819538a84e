#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "creatures/CTeamManager.h"
#include "creatures/VTeamManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "net/MainServerService.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/SubclassTranslation.h"
#include "progress/MapPresenter.h"
#include "progress/MarkerInformation.h"
#include "progress/MapFixtures.h"
#include "progress/MapServerTest.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
namespace json = boost::json;

// The map scene against the stand-in game server over a real socket, with the player's
// creatures of its barrack answer: the mission window opens team selection, and the team
// saved there is the one the battle is entered with.
class TeamSelectionMissionTest : public MapServerTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartServer(json::array{json::object{{"code", 0}, {"battle_id", "b-team"}}});
        const json::array* tree = server->Data().Answer("profile.creatures.creature_skill_tree");
        ASSERT_NE(tree, nullptr);
        CreaturesCacheService::Instance().SetOrAddNewCreatures(
            BaseResponse::Parse<ProfileCreaturesCreatureSkillTreeResponse>(json::value(*tree))
                .CreaturesTownInfo);
        OpenMap();
    }
};

TEST_F(TeamSelectionMissionTest, TheTeamSavedForTheMissionIsSentWithTheBattleEnter) {
    auto* map = engine::Object::FindObjectOfType<MapPresenter>();
    ASSERT_NE(map, nullptr);
    while (map->CurrentCompany() != 1)
        GameObject::Find("Canvas/Next Company")->GetComponent<engine::Button>()->onClick().Invoke();
    engine::PointerEventData press(nullptr);
    map_fixtures::Marker(1, 4)->OnPressed.Raise(press);
    RunFrames(1);
    auto* mission = engine::Object::FindObjectOfType<MarkerInformation>();
    ASSERT_NE(mission, nullptr);
    mission->MainButton()->Button()->onClick().Invoke();
    RunFor({0.2});
    RunFrames(2);

    CTeamManager* team = nullptr;
    for (CTeamManager* candidate : engine::Object::FindObjectsOfType<CTeamManager>(false))
        if (candidate->Mission()) team = candidate;
    ASSERT_NE(team, nullptr) << "team selection is open";
    ASSERT_TRUE(team->gameObject()->activeInHierarchy());
    VTeamManager* view = team->View();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->InBattleButton()->InteractableVisually()) << "the open slot is empty";

    // c_fairy, c_golem, c_wolf: the locked slot's own c_fairy does not select the player's.
    const std::vector<CreatureListItemToggle*> cells = view->CreaturesView();
    ASSERT_GE(cells.size(), 3u);
    EXPECT_FALSE(cells[0]->ItemToggle()->IsSelected());
    cells[1]->ItemToggle()->Toggle()->SetIsOn(true);
    RunFrames(1);
    ASSERT_TRUE(view->InBattleButton()->InteractableVisually());
    view->InBattleButton()->Button()->onClick().Invoke();

    // The selection closes and the loading screen fades in on virtual time; the entry then goes
    // over the socket and the battle loads with virtual time still.
    ASSERT_TRUE(RunUntil(
        [] { return VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha() >= 1.0f; }));
    ASSERT_TRUE(WaitFor([] { return SceneManager::GetActiveScene().name() == "Battle"; }, {10.0}))
        << Host().LogText();
    const std::vector<std::string> saved{"c_golem", "c_fairy"};
    EXPECT_EQ(CreaturesCacheService::GetPvETeamCache(&*WorldConfigCacheService::Instance().GetMission(1, 4)),
              saved);
    std::vector<std::string> stored;
    for (const auto& call : Calls("profile.set_client_data"))
        if (call.Arguments.at("key") == "p1m4") stored.push_back(json::serialize(call.Arguments.at("value")));
    EXPECT_EQ(stored, std::vector<std::string>{R"("[\"c_golem\",\"c_fairy\"]")"}) << "the server's copy too";
    const auto enters = Calls("profile.map.battle_enter");
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(json::serialize(enters[0].Arguments),
              R"({"fill_creature_list":["c_golem","c_fairy"],"map_id":1,"marker_id":4})");
    EXPECT_EQ(MainServerService::BattleId, "b-team");
}

}  // namespace
