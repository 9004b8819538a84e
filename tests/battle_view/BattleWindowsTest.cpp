/*
 * Exercises the pause menu, the battle result window and the hero choice against engine objects
 * built by hand for the tests. The pause menu tests inject touches, run frames so the input module
 * handles them, and compare the actions the menu raised, logged in the order they came. The result
 * window tests call the view directly and read back its texts, sprites and active flags. Both
 * fixtures load the same small translation before they build their objects, because the expected
 * texts come from it. Closing is animated, so a test lets frames run before it checks what follows
 * from a closed window.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/ChooseSex.h"
#include "battle_view/VPauseMenu.h"
#include "battle_view/VReward.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/events/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"
#include "rx/Disposable.h"
#include "support/TestHost.h"
#include "ui/DialogFixtures.h"
#include "ui/ViewFields.h"
#include "ui/dialogs/InBattleSplash.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/input/KestromInputModule.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemPresenter.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using ui_fixtures::SetField;
using Log = std::vector<std::string>;

// Fills the shared localization service with just the keys whose shown text is compared below. A
// key left out, such as those of the message box buttons, can only be checked as a key.
void Translate() {
    SubclassTranslation translation;
    translation.Key = "en";
    translation.LanguageValues = {{"leave_battle_confirmation", "Leave the battle?"},
                                  {"hint_lose_1", "Upgrade your creatures"},
                                  {"gem_name", "Gem"}};
    LocalizationService::Instance().SetTranslation(translation);
}

// The pause menu on an overlay canvas with the game's input module: back, restart and leave
// side by side, each bound to its handler as the scene binds it, one tutorial step waiting for
// a press, and the scene's message box.
class PauseMenuTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Translate();
        GameObject* system = GameObject::Create("EventSystem");
        system->AddComponent<engine::EventSystem>();
        system->AddComponent<KestromInputModule>();
        box = ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");
        // A leaf step hooks itself as it starts.
        step = GameObject::Create("TutorialStep")->AddComponent<InBattleSplash>();
        // The step starts during this frame, so its hook is in place before the menu is first
        // shown. The tutorial test begins by reading a hook count of 1.
        RunFrames(1);

        engine::Canvas* canvas = engine::testing::MakeCanvas();
        engine::RectTransform* root = engine::testing::MakeRect("PauseMenu", canvas->transform(), Rect(0, 0, 600, 200));
        // The menu is inactive while it is put together, so its first showing comes from Open(),
        // after the buttons, fields and action hooks are set.
        root->gameObject()->SetActive(false);
        // Closing has to leave the object alive: WaitClosed() reads its active flag afterwards,
        // and several tests open the same menu again.
        root->gameObject()->AddComponent<VWindowAnimation>()->IsDestroyed = false;
        menu = root->gameObject()->AddComponent<VPauseMenu>();
        engine::Button* back = MakeButton("Back", 0, root->transform());
        engine::Button* restart = MakeButton("Restart", 1, root->transform());
        engine::Button* exit = MakeButton("Exit", 2, root->transform());
        back->onClick().AddPersistentListener([this] { menu->OnClickBack(); });
        restart->onClick().AddPersistentListener([this] { menu->OnClickRestart(); });
        exit->onClick().AddPersistentListener([this] { menu->OnClickExit(); });
        SetField(*menu, "_restartButton", restart);
        SetField(*menu, "_exitButton", exit);
        // Each raised action adds one word to the log, so comparing the log checks which actions
        // came, how often and in what order.
        hooks.push_back(menu->ActionClickBack().Add([this] { actions.push_back("back"); }));
        hooks.push_back(menu->ActionClickRestart().Add([this] { actions.push_back("restart"); }));
        hooks.push_back(menu->ActionClickExit().Add([this] { actions.push_back("exit"); }));
    }
    // The hooks capture this fixture, so they are released before the base class tears the engine
    // down.
    void TearDown() override {
        for (auto& hook : hooks) hook.Dispose();
        EngineTest::TearDown();
    }

    // Columns are 200 units wide: column 2 covers x from 400 to 600 and ends at the right edge of
    // the 600 wide menu. Tap() relies on the same layout.
    static engine::Button* MakeButton(const char* name, int column, engine::Transform* parent) {
        engine::Image* face = engine::testing::MakeImage(name, parent, Rect(column * 200.0f, 0, 200, 200));
        return face->gameObject()->AddComponent<engine::Button>();
    }
    // Runs slightly longer than the opening animation, so that a following tap meets a menu that
    // has finished opening.
    void Open() {
        menu->gameObject()->SetActive(true);
        RunFor({VWindowAnimation::ANIMATION_TIME + 0.1});
    }
    // A tap on the button in that column.
    void Tap(int column) {
        // The middle of the 200 by 200 face: column 1 is tapped at (300, 100).
        const Vector2 at(column * 200.0f + 100, 100);
        engine::Input::InjectTouchBegin(0, at);
        // Press and release fall in separate frames, so the input module gets to handle the press
        // before the touch ends.
        RunFrames(1);
        engine::Input::InjectTouchEnd(0, at);
        RunFrames(1);
    }
    // Gives false when the menu is still active at the time limit, which is why callers assert on
    // the result.
    bool WaitClosed() {
        return RunUntil([&] { return !menu->gameObject()->activeSelf(); }, {1.0});
    }
    // Calls the box's handler directly instead of tapping, then starts the box's closing itself
    // and waits for it to end. A failed ASSERT_TRUE here returns from this helper only; the
    // calling test carries on.
    void Answer(bool yes) {
        yes ? box->OnClickYes() : box->OnClickNo();
        box->GetComponent<VWindowAnimation>()->CloseHandle();
        ASSERT_TRUE(RunUntil([&] { return !box->gameObject()->activeSelf(); }, {1.0}));
    }

    VPauseMenu* menu = nullptr;
    MessageBoxYN* box = nullptr;
    InBattleSplash* step = nullptr;
    Log actions;
    std::vector<rx::Disposable> hooks;
};

TEST_F(PauseMenuTest, EachBattleTypeShowsItsButtonsAndEveryShownButtonActs) {
    // What the battle controller sets: no leaving in the first battle, restart when the
    // server allows it.
    struct Case {
        const char* battle;
        bool exitVisible;
        bool restartVisible;
    };
    for (const Case& c : {Case{"first battle", false, true}, Case{"mission that may restart", true, true},
                          Case{"arena", true, false}}) {
        SCOPED_TRACE(c.battle);
        // Visibility is set while the menu is inactive, before Open() shows it.
        menu->SetIsExitVisible(c.exitVisible);
        menu->SetIsRestartVisible(c.restartVisible);
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            actions.clear();
            Open();
            Tap(column);
            // Leaving asks first: without an answer to the box the menu would not close and the
            // wait below would run out.
            if (column == 2 && c.exitVisible) {
                EXPECT_TRUE(box->gameObject()->activeSelf());
                Answer(true);
            }
            // Back is expected in every case. For the arena, column 1 counts as not shown, and the
            // tap lands where the restart button would be.
            const bool shown = column == 0 || (column == 1 && c.restartVisible) || (column == 2 && c.exitVisible);
            if (!shown) {
                EXPECT_TRUE(actions.empty());
                EXPECT_TRUE(menu->gameObject()->activeSelf());
                // The tap closed nothing, so the menu is put away by hand and the next round opens
                // it from the inactive state.
                menu->gameObject()->SetActive(false);
                continue;
            }
            ASSERT_TRUE(WaitClosed());
            EXPECT_EQ(actions, Log{column == 0 ? "back" : column == 1 ? "restart" : "exit"});
        }
    }
}

// The visibility setters are not called here, so this test depends on the restart and exit buttons
// being shown by default.
TEST_F(PauseMenuTest, RestartIsRaisedOnceWhenTheMenuHasClosed) {
    Open();
    Tap(1);
    Tap(1);  // again while closing
    // Only the four frames of the two taps have passed, so the menu is still closing and restart
    // must not have been raised yet.
    EXPECT_TRUE(actions.empty());
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(actions, Log{"restart"});

    // Later closings, by back or by a refused leave question, raise no restart.
    Open();
    Tap(0);
    ASSERT_TRUE(WaitClosed());
    Open();
    Tap(2);
    Answer(false);
    ASSERT_TRUE(WaitClosed());
    // The refused question closes the menu but adds no entry, so two more closings add just "back"
    // to the log.
    EXPECT_EQ(actions, (Log{"restart", "back"}));
}

TEST_F(PauseMenuTest, TheLeaveQuestionAsksWithItsKeysAndNoOnlyCloses) {
    Open();
    Tap(2);
    // The question is compared as translated text, while the two buttons below are compared by
    // key, since Translate() has no entries for them.
    EXPECT_EQ(box->GetComponentInChildren<engine::Text>()->text(), "Leave the battle?");
    const auto* yes = box->transform()->Find("Yes")->GetComponent<VLocalizationText>();
    const auto* no = box->transform()->Find("No")->GetComponent<VLocalizationText>();
    EXPECT_EQ(yes->KeyLocalization(), "button_argee");
    EXPECT_EQ(no->KeyLocalization(), "button_cancel");
    Answer(false);
    ASSERT_TRUE(WaitClosed());
    EXPECT_TRUE(actions.empty());
}

TEST_F(PauseMenuTest, WhileShownTapsDoNotReachTheTutorialStepAndBackGivesThemBack) {
    EXPECT_EQ(step->PointerDownHookCount(), 1);
    Open();
    EXPECT_EQ(step->PointerDownHookCount(), 0);
    Tap(0);
    // Checked before WaitClosed(): the step has its hook back as soon as back is pressed, not when
    // the closing animation ends.
    EXPECT_EQ(step->PointerDownHookCount(), 1);
    ASSERT_TRUE(WaitClosed());
}

// The result window with its two titles, the reward scroll whose content's first child is
// an item tile, the hint and the message. The world configuration knows "gem".
class RewardTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Translate();
        // Stands in for real icon loading: the sprite takes the requested icon's name, so a test
        // can read from the image which icon was asked for.
        InterfaceIcons::SetLoader([](engine::Image* image, const std::string& icon) {
            if (image) image->SetSprite(engine::Sprite::Create(icon, {1, 1}));
        });
        WorldConfigResponse config;
        SubclassConsumableItems gem;
        gem.Id = "gem";
        gem.Name = "gem_name";
        config.ConsumableItems.push_back(gem);
        // With a single entry, the hint shown after a loss has one possible value and can be
        // compared exactly.
        config.Hints.Lose = {"hint_lose_1"};
        WorldConfigCacheService::Instance().SetCache(config);

        GameObject* root = GameObject::Create("Reward");
        root->AddComponent<VWindowAnimation>();
        win = GameObject::Create("Win", root->transform());
        lose = GameObject::Create("Lose", root->transform());
        GameObject* scrollObject = GameObject::Create("Rewards", root->transform());
        scroll = scrollObject->AddComponent<engine::ScrollRect>();
        engine::RectTransform* content = engine::testing::MakeRect("Content", scrollObject->transform(), Rect(0, 0, 500, 100));
        scroll->SetContent(content);
        // Only one tile is built here. For two rewards the tests expect Setup() to bring the
        // second child of the content into being.
        GameObject* tileObject = GameObject::Create("Tile", content->transform());
        auto* tile = tileObject->AddComponent<ListItemCount>();
        tile->SetIconImage(GameObject::Create("Icon", tileObject->transform())->AddComponent<engine::Image>());
        tile->SetCountText(GameObject::Create("Count", tileObject->transform())->AddComponent<engine::Text>());
        tileObject->AddComponent<ListItemPresenter>();
        tileObject->AddComponent<UiElementWithHint>();
        hint = GameObject::Create("Hint", root->transform())->AddComponent<engine::Text>();
        message = GameObject::Create("Message", root->transform())->AddComponent<engine::Text>();
        reward = root->AddComponent<VReward>();
        // The order matters: the winning title comes first and the losing one second.
        SetField(*reward, "_resultTitles", std::vector<engine::Ref<GameObject>>{win, lose});
        SetField(*reward, "_rewardsScroll", scroll);
        SetField(*reward, "_gameHintText", hint);
        SetField(*reward, "_text", message);
    }
    engine::Transform* Tile(int i) const { return scroll->content()->transform()->GetChild(i); }

    VReward* reward = nullptr;
    GameObject* win = nullptr;
    GameObject* lose = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Text* hint = nullptr;
    engine::Text* message = nullptr;
};

TEST_F(RewardTest, AWinShowsItsTitleWithoutHintAndALossALocalizedHint) {
    struct Case {
        bool isWinner;
        const char* hint;
    };
    // The loss runs first on the same window, so the win that follows must also clear the hint the
    // loss left behind.
    for (const Case& c : {Case{false, "Upgrade your creatures"}, Case{true, ""}}) {
        SCOPED_TRACE(c.isWinner);
        // Setup() comes before SetAnimation() here on purpose: it gives the win a reward list and
        // a message to clear.
        reward->Setup({SubclassReward{3, "gem"}}, "Well fought");
        reward->SetAnimation(c.isWinner);
        EXPECT_EQ(win->activeSelf(), c.isWinner);
        EXPECT_EQ(lose->activeSelf(), !c.isWinner);
        EXPECT_EQ(hint->text(), c.hint);
        // A win starts from no rewards and no message; a loss leaves them to the caller.
        EXPECT_EQ(scroll->gameObject()->activeSelf(), !c.isWinner);
        EXPECT_EQ(message->text(), c.isWinner ? "" : "Well fought");
    }
}

TEST_F(RewardTest, RewardsFillTheirTilesAndTheCallbackRunsOnceTheWindowHasClosed) {
    // The other order from the test above: a win clears the rewards and the message, so they have
    // to be set afterwards to stay visible.
    reward->SetAnimation(true);
    reward->Setup({SubclassReward{1500, "gem"}, SubclassReward{2, "mystery"}}, "Rewards");
    EXPECT_TRUE(scroll->gameObject()->activeSelf());
    EXPECT_EQ(Tile(0)->GetComponent<ListItemCount>()->IconImage()->sprite()->name(), "item/gem");
    // Thousands are shortened and the rest is dropped, so 1500 shows as "1K", while the 2 of the
    // second tile stays as it is.
    EXPECT_EQ(Tile(0)->GetComponent<ListItemCount>()->CountText()->text(), "1K");
    // The cast throws unless the hint element holds exactly a SubclassReward, so this checks the
    // stored type as well as the id.
    EXPECT_EQ(std::any_cast<SubclassReward>(Tile(0)->GetComponent<UiElementWithHint>()->DetailInfo()).Id, "gem");
    // An item this configuration does not know gets the stand-in icon.
    EXPECT_EQ(Tile(1)->GetComponent<ListItemCount>()->IconImage()->sprite()->name(), "item/unknown");
    EXPECT_EQ(Tile(1)->GetComponent<ListItemCount>()->CountText()->text(), "2");
    EXPECT_EQ(message->text(), "Rewards");

    // An empty reward list hides the whole scroll.
    reward->Setup({}, "");
    EXPECT_FALSE(scroll->gameObject()->activeSelf());

    int closed = 0;
    reward->OnClosePressedCallback = [&] { ++closed; };
    reward->GetComponent<VWindowAnimation>()->CloseHandle();
    RunFor({1.0});
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardTest, TheHeroChoiceIsKeptInTheClientDataAndTheViewGoes) {
    for (const char* hero : {ChooseSex::HERO_FEMALE, ChooseSex::HERO_MALE}) {
        SCOPED_TRACE(hero);
        auto* choice = GameObject::Create("ChooseSex")->AddComponent<ChooseSex>();
        // Taken before the choice is made, because the object is gone afterwards; the reference
        // then tests as false, where a plain pointer would dangle.
        engine::Ref<GameObject> view(choice->gameObject());
        choice->DieIsCast(hero);
        EXPECT_FALSE(view);
        // The last argument selects between two stores: the hero is found with false, and the key
        // must be absent with true.
        EXPECT_EQ(DataStorageService::Instance().Get(ChooseSex::HERO_KEY, "", false), hero);
        EXPECT_FALSE(DataStorageService::Instance().HasKey(ChooseSex::HERO_KEY, true));
    }
}

}  // namespace
