#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TownRoad.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shop/VShop.h"
#include "town/BuildingsService.h"
#include "town/ChestScenePresenter.h"
#include "tutorial/quests/QuestTutorialManagers.h"
#include "ui/dialogs/VSplash.h"

namespace {

using engine::GameObject;

constexpr const char* W = "Canvas/Windows Container/Shop/Window/Window";

// A new player in the ready town, led by the chest tutorial through the shop.
class QuestTutorialRoadTest : public road_test::TownRoadTest {
protected:
    // The stand-in player has been through the chest tutorial; this one is new to it.
    void Adjust(devserver::Fixtures& data) override {
        boost::json::array answer = *data.Answer("profile.get_client_data");
        answer[0].as_object()["client_data"].as_object().erase(OpenChestTutorialManager::COMPLETED);
        data.SetAnswer("profile.get_client_data", std::move(answer));
    }
    static VShop* Shop() { return engine::Object::FindObjectOfType<VShop>(true); }
    static ChestScenePresenter* Stage() {
        return engine::Object::FindObjectOfType<ChestScenePresenter>(true);
    }
    // The names of the splashes open now.
    static std::vector<std::string> OpenSplashes() {
        std::vector<std::string> names;
        for (VSplash* splash : engine::Object::FindObjectsOfType<VSplash>()) {
            std::string name = splash->gameObject()->name();
            if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
            names.push_back(name);
        }
        return names;
    }
    bool SplashShows(const std::string& name) {
        return RunUntil([name] {
            const std::vector<std::string> open = OpenSplashes();
            return std::find(open.begin(), open.end(), name) != open.end();
        });
    }
    // A press of the player's finger on the middle of the object, through the input module.
    void Press(const GameObject* object) {
        engine::Canvas::ForceUpdateCanvases();
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const engine::Vector2 at((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        engine::Input::InjectTouchBegin(0, at);
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, at);
        RunFrames(2);
    }
    static bool Flag(const std::string& key) { return QuestTutorialManager::ReadFlag(key); }
};

// The town asks for the shop; the shop's groups show the chest group's copy above the splash;
// a press on it opens the chests, whose splash shows the chest tile's copy; a press on its
// price buys the wooden chest for real, which opens on its stage.
TEST_F(QuestTutorialRoadTest, ANewPlayerIsLedToBuyAChestThroughTheHighlightedCopies) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(Ready()) << Host().LogText();
    EXPECT_FALSE(Flag(OpenChestTutorialManager::COMPLETED));
    ASSERT_TRUE(SplashShows("quest_open_shop")) << Host().LogText();
    for (VSplash* splash : engine::Object::FindObjectsOfType<VSplash>()) splash->OnOkGUIHandle();
    RunFrames(3);
    ASSERT_NO_FATAL_FAILURE(ReadMapDialogs());

    VBuilding* market = Placed(BuildingsService::MARKET_ID);
    ASSERT_NE(market, nullptr) << Host().LogText();
    Tap(*market);
    ASSERT_TRUE(RunUntil([] { return Shop() && Shop()->gameObject()->activeInHierarchy(); }))
        << Host().LogText();
    ASSERT_TRUE(SplashShows("quest_open_chests")) << Host().LogText();
    RunFor({1.0});
    GameObject* category = GameObject::Find(std::string(W) + "/ChestsCategoryTutor");
    ASSERT_NE(category, nullptr) << Host().LogText();
    EXPECT_NE(category->GetComponent<engine::Canvas>(), nullptr) << "drawn above the splash";
    Press(category);

    ASSERT_TRUE(SplashShows("quest_open_chest")) << Host().LogText();
    RunFor({1.0});
    const std::vector<std::string> open = OpenSplashes();
    EXPECT_EQ(std::count(open.begin(), open.end(), "quest_open_chests"), 0) << "dismissed by the press";
    EXPECT_EQ(GameObject::Find(std::string(W) + "/ChestsCategoryTutor"), nullptr);
    GameObject* chest =
        GameObject::Find(std::string(W) + "/ChestTutor/BuyButtonContainer/TemplateButtonWithPrice");
    ASSERT_NE(chest, nullptr) << Host().LogText();
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 120);
    Press(chest);

    ASSERT_TRUE(Until([] { return Stage() && Stage()->IsVisible(); })) << Host().LogText();
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 30) << "bought once";
    EXPECT_EQ(GameObject::Find(std::string(W) + "/ChestTutor"), nullptr);
    EXPECT_TRUE(OpenSplashes().empty());
}

}  // namespace
