/*
 * Plays the fixture campaign's first battle from the map to the win and back, checking at each
 * stage which tutorial text is on the screen. The inherited steps enter, read dialogs, bite and
 * close the result window, while Tutorial() reads what is shown. The steps depend on their order,
 * because each expected text belongs to the battle state left by the steps before it.
 */
#include "app/BattleRoad.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using road_test::BattleRoadTest;
using Texts = std::vector<std::string>;

// The first battle of the fixture campaign with its tutorial on the screen.
class BattleTutorialRoadTest : public BattleRoadTest {
protected:
    // The tutorial's texts on the screen, in tree order.
    static Texts Tutorial() {
        // The result is empty both when the container is not found and when it holds no text, so a
        // comparison with Texts{} covers either case.
        Texts texts;
        if (GameObject* container = GameObject::Find("Canvas/Tutorial Container"))
            for (engine::Text* text : container->GetComponentsInChildren<engine::Text>())
                texts.push_back(text->text());
        return texts;
    }
    // A touch on the field, away from every control.
    void TouchTheField() {
        // A frame runs after each half of the touch, so the press and the release fall in
        // different frames.
        engine::Input::InjectTouchBegin(0, {640, 500});
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, {640, 500});
        RunFrames(1);
    }
};

TEST_F(BattleTutorialRoadTest, TheFirstBattleIsLedByItsTutorialFromTheFirstTurnToTheResultWindow) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(EnterFromMap());
    EXPECT_EQ(Tutorial(), Texts{}) << "nothing before the first own turn";
    ASSERT_NO_FATAL_FAILURE(ReadDialogs("start"));
    ASSERT_TRUE(Shown(OwnTurnShown)) << Host().LogText();
    EXPECT_EQ(Tutorial(), Texts{"Two wolves this time. Pick up a skill and choose which one to attack."});

    // Picking the skill up ends the step; its animations played open the next one.
    ASSERT_NO_FATAL_FAILURE(Bite());
    // One "controls" entry shows that this bite has given the controls back, and Idle() must hold
    // in the same check before the next text is read.
    ASSERT_TRUE(Shown([this] { return Count("controls") == 1 && Idle(); }))
        << ::testing::PrintToString(events);
    EXPECT_EQ(Tutorial(), Texts{"The bite leaves the wolf bleeding. End your turn when you are done."});
    TouchTheField();
    EXPECT_EQ(Tutorial(), Texts{});
    Tap(*GameObject::Find("Canvas/Turn Status/End Turn")->GetComponent<engine::RectTransform>());
    ASSERT_TRUE(Called("battle.battle_turn_end")) << Host().LogText();

    // The turn's number is part of the wait, so the first turn's display cannot satisfy it.
    ASSERT_TRUE(Shown([this] { return Count("own turn 2") == 1 && OwnTurnShown(); })) << Host().LogText();
    EXPECT_EQ(Tutorial(), Texts{"One wolf is badly hurt: pick up a skill once more and finish it."});
    ASSERT_NO_FATAL_FAILURE(Bite());
    EXPECT_EQ(Tutorial(), Texts{});
    ASSERT_NO_FATAL_FAILURE(ReadDialogs("win"));
    ASSERT_TRUE(Until([] { return engine::Object::FindObjectOfType<VReward>() != nullptr; }))
        << Host().LogText();
    EXPECT_EQ(Tutorial(), Texts{}) << "the result window stands alone";
    ASSERT_NO_FATAL_FAILURE(CloseResultWindow());
    ASSERT_TRUE(Until([] { return ActiveScene() == MapScene::SCENE_NAME; })) << Host().LogText();
    EXPECT_EQ(Procedures(),
              (road_test::Log{"profile.map.battle_enter", "battle.battle_on_connect", "battle.enter",
                              "battle.battle_skill_use", "battle.battle_turn_end", "battle.battle_skill_use",
                              "battle.leave"}));
}

}  // namespace
