/*
 * Plays three battle missions from joining to the result window and checks at each point which
 * tutorial texts are on screen. The texts are compared as whole lists, so an extra step fails a
 * check just as a missing one does. The fixture drives the battle, while the helpers here wait for
 * an own turn, try the pause menu in mid-step and check the end state. Helpers with fatal
 * assertions are called through ASSERT_NO_FATAL_FAILURE, because such a failure returns only from
 * the helper itself. Each test is one long sequence, so moving a touch or a bite changes what
 * later checks see.
 */
#include <gtest/gtest.h>

#include "battle_view/SpellBookItem.h"
#include "battle_view/VReward.h"
#include "engine/core/Transform.h"
#include "tutorial/BattleTutorialFixture.h"
#include "ui/input/KestromInputModule.h"

namespace battle_tutorial_test {
namespace {

// The texts of the three battle tutorials, as the player reads them.
const char* const Welcome = "Your first battle! Your creatures stand in front, the wolves across the field.";
const char* const YourWolf = "This is your wolf. Each creature has its skills in the bar below.";
const char* const DragASkill = "Drag a skill out of the bar and let it go over the field to attack.";
const char* const EndYourTurn =
    "Well struck! When your creatures have acted, press the turn button to end your turn.";
const char* const ChooseAWolf = "Two wolves this time. Pick up a skill and choose which one to attack.";
const char* const Bleeding = "The bite leaves the wolf bleeding. End your turn when you are done.";
const char* const FinishIt = "One wolf is badly hurt: pick up a skill once more and finish it.";
const char* const AttackAsBefore = "Attack with a skill as before, then end your turn.";
const char* const OpenTheBook = "Scrolls are kept in your spell book. Open it.";
const char* const ChooseAScroll = "Choose a scroll. It costs mana, shown on its tile.";
const char* const TapTheWolf = "Now tap the wolf the scroll should strike.";

class MissionTutorialTest : public BattleTutorialTest {
protected:
    // The own turn `turn` (from 1) on the screen, its tutorial step with it.
    void OwnTurn(int turn) {
        ASSERT_TRUE(Shown([turn] { return Battle::TurnNumber == turn && OwnTurnShown(); }))
            << Host().LogText();
        // Callers compare Showing() straight after this, so the step gets two frames to come up.
        RunFrames(2);
    }
    // The step on screen holds its touches back under the pause menu and has them again after.
    void PauseInTheMiddle() {
        const Texts before = Showing();
        // With nothing on screen, the later comparisons with `before` would prove nothing.
        ASSERT_FALSE(before.empty());
        ASSERT_NO_FATAL_FAILURE(OpenPauseMenu());
        EXPECT_EQ(StepHooks(), 0);
        TouchTheField();
        EXPECT_EQ(Showing(), before) << "a touch under the pause menu completes nothing";
        ASSERT_NO_FATAL_FAILURE(BackFromPauseMenu());
        // Exactly one: 0 would mean the step stayed deaf after the pause, 2 that it hooked itself
        // twice.
        EXPECT_EQ(StepHooks(), 1);
        EXPECT_EQ(Showing(), before);
    }
    static int StepHooks() {
        int hooks = 0;
        // The counts are summed over the steps found, so a hook left behind by an earlier step
        // shows up in the total.
        for (InBattleSplash* step : Tutorial()->GetComponentsInChildren<InBattleSplash>(true))
            hooks += step->PointerDownHookCount();
        return hooks;
    }
    static GameObject* Step(const std::string& path) {
        // Null means no object at the path, which lets a test tell a destroyed step from a hidden
        // one, still found but with activeSelf() false.
        engine::Transform* found = Tutorial()->transform()->Find(path);
        return found ? found->gameObject() : nullptr;
    }
    void ResultWindow() {
        ASSERT_TRUE(Shown([] { return engine::Object::FindObjectOfType<VReward>() != nullptr; }))
            << Host().LogText();
        EXPECT_EQ(Showing(), Texts{});
        EXPECT_EQ(StepHooks(), 0) << "no step listens past the battle";
        EXPECT_EQ(
            Host().CountLog("", engine::LogType::Error) + Host().CountLog("", engine::LogType::Exception), 0)
            << Host().LogText();
    }
};

TEST_F(MissionTutorialTest, FirstMissionWalksThroughTheFieldTheBarAndTheTurnButton) {
    ASSERT_NO_FATAL_FAILURE(Join("b-tut-0_0"));
    ASSERT_NO_FATAL_FAILURE(OwnTurn(1));
    EXPECT_EQ(Showing(), Texts{Welcome});
    TouchTheField();
    EXPECT_EQ(Showing(), Texts{YourWolf});
    // The bar glows at once, the finger follows 0.3 s later.
    GameObject* bar = GameObject::Find("Canvas/Skill Bar");
    // rfind with position 0 can match only at the start of the name, so a result of 0 means
    // "begins with battle_glow".
    EXPECT_EQ(bar->transform()->GetChild(0)->gameObject()->name().rfind("battle_glow", 0), 0u);
    GameObject* finger = Step("0/1/Finger");
    ASSERT_NE(finger, nullptr);
    // 0.25 s is still short of the finger's 0.3 s; the further 0.1 s below makes 0.35 s and passes
    // it.
    RunFor({0.25});
    EXPECT_FALSE(finger->activeSelf());
    RunFor({0.1});
    EXPECT_TRUE(finger->activeSelf());
    ASSERT_NO_FATAL_FAILURE(PauseInTheMiddle());
    TouchTheField();
    EXPECT_EQ(Showing(), Texts{DragASkill});
    EXPECT_NE(bar->transform()->GetChild(0)->gameObject()->name().rfind("battle_glow", 0), 0u)
        << "the glow goes with its step";
    // The chain's last: its holder, the root's last step, is hidden by the root.
    TouchTheField();
    EXPECT_EQ(Showing(), Texts{});
    EXPECT_FALSE(Step("0")->activeSelf());

    ASSERT_NO_FATAL_FAILURE(Bite());
    EXPECT_EQ(Showing(), Texts{EndYourTurn});
    TouchTheField();
    EXPECT_EQ(Showing(), Texts{});
    EXPECT_EQ(Step("1AnimationsCompleted"), nullptr) << "destroyed as it completes";

    ASSERT_NO_FATAL_FAILURE(EndTurn());
    ASSERT_NO_FATAL_FAILURE(OwnTurn(2));
    EXPECT_EQ(Showing(), Texts{}) << "the second own turn has no step";
    ASSERT_NO_FATAL_FAILURE(Bite());
    ASSERT_NO_FATAL_FAILURE(ResultWindow());
}

TEST_F(MissionTutorialTest, SecondMissionEndsItsStepsWhenASkillIsPickedUp) {
    ASSERT_NO_FATAL_FAILURE(Join("b-1001"));
    // This mission has dialogs to read before its first turn, and again before its result window.
    ASSERT_NO_FATAL_FAILURE(ReadDialogs());
    ASSERT_NO_FATAL_FAILURE(OwnTurn(1));
    EXPECT_EQ(Showing(), Texts{ChooseAWolf});
    RunFor({0.05});
    EXPECT_TRUE(Step("0/Finger")->activeSelf());
    ASSERT_NO_FATAL_FAILURE(PauseInTheMiddle());

    // No touch comes before the bite, so it is the attack itself that must end the step.
    ASSERT_NO_FATAL_FAILURE(Bite());
    EXPECT_FALSE(Step("0")->activeSelf());
    EXPECT_EQ(Showing(), Texts{Bleeding}) << "once the bite has played";
    TouchTheField();
    EXPECT_EQ(Showing(), Texts{});

    ASSERT_NO_FATAL_FAILURE(EndTurn());
    ASSERT_NO_FATAL_FAILURE(OwnTurn(2));
    EXPECT_EQ(Showing(), Texts{FinishIt});
    // FinishIt is not touched away either; ResultWindow() checks that it is gone.
    ASSERT_NO_FATAL_FAILURE(Bite());
    ASSERT_NO_FATAL_FAILURE(ReadDialogs());
    ASSERT_NO_FATAL_FAILURE(ResultWindow());
}

TEST_F(MissionTutorialTest, ThirdMissionLeadsThroughTheSpellBookToTheScrollsTarget) {
    ASSERT_NO_FATAL_FAILURE(Join("b-tut-0_2"));
    ASSERT_NO_FATAL_FAILURE(OwnTurn(1));
    EXPECT_EQ(Showing(), Texts{AttackAsBefore});
    TouchTheField();
    EXPECT_EQ(Showing(), Texts{});
    ASSERT_NO_FATAL_FAILURE(Bite());
    ASSERT_NO_FATAL_FAILURE(EndTurn());

    ASSERT_NO_FATAL_FAILURE(OwnTurn(2));
    EXPECT_EQ(Showing(), Texts{OpenTheBook});
    ASSERT_NO_FATAL_FAILURE(PauseInTheMiddle());
    // The glow sits one place later than first, above the button's own first child.
    GameObject* button = GameObject::Find("Canvas/Spell Book Button");
    EXPECT_EQ(button->transform()->GetChild(1)->gameObject()->name().rfind("battle_glow", 0), 0u);
    Tap("Canvas/Spell Book Button");
    ASSERT_TRUE(GameObject::Find("Canvas/Spell Book")) << "the book is open";
    EXPECT_EQ(Showing(), Texts{});
    // 200 ms falls short of the wait and 200 + 150 = 350 ms passes it, so the two checks enclose
    // the 300 ms.
    RunFor({0.2});
    EXPECT_EQ(Showing(), Texts{}) << "the book's step waits 300 ms";
    RunFor({0.15});
    EXPECT_EQ(Showing(), Texts{ChooseAScroll});

    SpellBookItem* scroll = nullptr;
    // Keeps the first item found; with no items the pointer stays null and the assertion stops the
    // test before it is used.
    for (SpellBookItem* item : engine::Object::FindObjectsOfType<SpellBookItem>())
        if (!scroll) scroll = item;
    ASSERT_NE(scroll, nullptr);
    TouchTheField();
    scroll->Button()->onClick().Invoke();
    RunFrames(2);
    EXPECT_EQ(Step("Book"), nullptr) << "shown once, gone at its hide";
    EXPECT_EQ(Showing(), Texts{TapTheWolf});
    // The touch only clears the text; the scroll still needs its target, given below.
    TouchTheField();
    EXPECT_EQ(Showing(), Texts{});
    SubclassSlot wolf;
    wolf.TeamId = 2;
    wolf.SlotId = 1;
    // The press is handed directly to the creatures' container, and the result window must follow
    // without another EndTurn().
    engine::Object::FindObjectOfType<Battle>()->PetsViewsContainer->CreaturePressedHandle(wolf);
    ASSERT_NO_FATAL_FAILURE(ResultWindow());
}

}  // namespace
}  // namespace battle_tutorial_test
