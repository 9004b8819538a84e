/*
 * Exercises the quest window's rows, details and expander one part at a time. The fixture builds
 * the window under an inactive root; a test copies single parts out of it with Copy, sets what
 * must be in place beforehand, and activates the root with Wake. Quests come from the server
 * fixture, are looked up by qid, and reach the parts through Setup or QuestActionButtonHelper.
 * Results are read back from the UI objects, as active flags, texts, sprites and colours, and from
 * counters hooked to the click events, while sounds gather in a list on the fixture.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "devserver/Fixtures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "progress/ProgressViews.h"
#include "progress/QuestActionButtonHelper.h"
#include "progress/QuestsPresenter.h"
#include "progress/QuestsWindowContent.h"
#include "progress/VDailyquestElement.h"
#include "progress/VExpander.h"
#include "progress/VOrderElement.h"
#include "progress/VOrderQuestDetailView.h"
#include "progress/VQuestDetailView.h"
#include "support/TestHost.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/text/TextsStorage.h"
#include "ui/widgets/VColorButton.h"

namespace {

using namespace progress_views;
using State = QuestActionButtonHelper::ButtonState;

// The stand-in server's quests, as the start-up receives them.
ProfileGetQuestsAndAchievementsResponse ServerQuests() {
    const auto fixtures = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
    return BaseResponse::Parse<ProfileGetQuestsAndAchievementsResponse>(
        boost::json::value(*fixtures.Answer("profile.get_quests_and_achievements")));
}

// Returns a copy, so a test can change a quest's flags while the parsed answer stays intact. An
// unknown qid throws with that qid as the message, which fails the test at the lookup instead of
// letting it go on with a default quest.
template <class Q>
Q Find(const std::vector<Q>& quests, const std::string& qid) {
    for (const auto& quest : quests)
        if (quest.Qid == qid) return quest;
    throw std::out_of_range(qid);
}

class QuestRowsTest : public engine::testing::EngineTest {
protected:
    // The replacements for icons, sounds and texts are installed before the window is built, so
    // nothing made from the window runs ahead of them.
    void SetUp() override {
        EngineTest::SetUp();
        UseInstantIcons();
        // Sounds are recorded in the order they are played. Tests compare the whole list, so an
        // extra or repeated sound fails them as well as a missing one.
        InterfaceSound::SetPlayer([this](const std::string& sound) { sounds.push_back(sound); });
        ui_fixtures::UseTexts({{"quests_daily_complete", "Done!"},
                               {"day_short", "d"},
                               {"mq_smith_visit", "Smith"},
                               {"mq_smith_visit_desc", "Visit the smith"},
                               {"task_smith_win", "Win twice"},
                               {"task_smith_craft", "Craft once"}});
        root = GameObject::Create("Root");
        // Deactivated before anything is parented to it, so that the window and the copies do not
        // wake until Wake is called. That leaves time to set toggle groups or fields on a copy
        // first.
        root->SetActive(false);
        window = QuestsWindowContent::Build(root->transform());
    }
    // Wakes what was copied under the root; the window itself stays hidden.
    void Wake() { root->SetActive(true); }
    // A copy of one of the window's parts under the root, as the window's binders copy rows.
    template <class Part>
    Part* Copy(const char* path) const {
        // The children come along with the copy, which is why tests can look up paths such as
        // Slider/Fill below the returned part.
        return engine::Object::Instantiate(window->transform()->Find(path)->GetComponent<Part>(),
                                           root->transform());
    }
    // The achievement groups' expander, its container holding `children` children, listing
    // `listCount` of them.
    VExpander* CopyExpander(int children, int listCount) const {
        auto* expander = Copy<VExpander>("Achievements/Group/Expander");
        Transform* container = expander->Container();
        // The copied container may already hold children, so only the shortfall is created: with
        // one present and three wanted, Child1 and Child2 are added. Surplus children are not
        // removed.
        for (int i = container->childCount(); i < children; ++i)
            GameObject::Create("Child" + std::to_string(i), container);
        // Written straight into the field while the copy is still asleep, so the expander already
        // has its count when it wakes.
        SetField(*expander, "_listCount", listCount);
        return expander;
    }

    // Presses the action button of the second of two woken copies of a row or detail; how
    // often each copy raised its go-to-map event.
    template <class View>
    std::vector<int> PressTheSecondOfTwoCopies(const char* path) {
        // Two copies are needed to tell a button bound to its own view from one bound to the
        // template or to the first copy. Pressing the second must give {0, 1}.
        View* copies[] = {Copy<View>(path), Copy<View>(path)};
        Wake();
        std::vector<int> raised(2, 0);
        std::vector<rx::Disposable> watches;
        for (int i = 0; i < 2; ++i) {
            // The counted event belongs to the GotoMap state, so the button has to be in that
            // state before the press.
            copies[i]->ActionButton()->SetStateIndex(static_cast<int>(State::GotoMap));
            watches.push_back(copies[i]->OnClickGotoMap().Add([&raised, i] { ++raised[i]; }));
        }
        // Fires the button's own onClick rather than calling the view's handler, so the wiring
        // between the two is tested as well.
        copies[1]->ActionButton()->Button()->onClick().Invoke();
        // The handlers refer to the local counters, so they are detached before those go out of
        // scope.
        for (rx::Disposable& watch : watches) watch.Dispose();
        return raised;
    }

    GameObject* root = nullptr;
    QuestsPresenter* window = nullptr;
    std::vector<std::string> sounds;
    const ProfileGetQuestsAndAchievementsResponse quests = ServerQuests();
};

// Completion outranks locks: helping_ice_fairy is locked but completed and offers its reward,
// while the locked, open wearing_item has no button until IsCompleted is set. An open quest
// without locks goes by its task places, where one building among missions is enough for
// GotoBuilding. A rewarded quest, or an open one without places, shows no button.
TEST_F(QuestRowsTest, TheActionButtonFollowsCompletionRewardLocksAndTaskPlaces) {
    struct Case {
        const char* qid;
        bool visible;
        State state;
    };
    // The server's mission quests: a completed locked one, completed ones, a locked open
    // one, one with mission places only, one with a building place among missions.
    const std::vector<Case> cases = {
        {"helping_ice_fairy", true, State::TakeReward}, {"winning_with_2_pets", true, State::TakeReward},
        {"wearing_item", false, State::TakeReward},     {"cave_run", true, State::GotoMap},
        {"smith_visit", true, State::GotoBuilding},
    };
    VColorButton* button = Copy<VQuestDetailView>("MissionDetail")->ActionButton();
    Wake();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qid);
        // One button serves all the cases, so its state and visibility are reset each time.
        // Otherwise a value left by the previous case could satisfy the next one.
        button->SetStateIndex(0);
        button->gameObject()->SetActive(true);
        QuestActionButtonHelper::SetState(Find(quests.MissionQuest, c.qid), *button);
        EXPECT_EQ(button->gameObject()->activeSelf(), c.visible);
        // The state of a hidden button is not checked, so the TakeReward listed for wearing_item
        // is only a filler.
        if (c.visible) {
            EXPECT_EQ(QuestActionButtonHelper::StateOf(*button), c.state);
        }
    }

    // Beyond the server's: rewarded, locked once completed, and no places at all.
    auto fairy = Find(quests.MissionQuest, "helping_ice_fairy");
    fairy.IsRewarded = true;
    QuestActionButtonHelper::SetState(fairy, *button);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    auto wearing = Find(quests.MissionQuest, "wearing_item");
    wearing.IsCompleted = true;
    QuestActionButtonHelper::SetState(wearing, *button);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_EQ(QuestActionButtonHelper::StateOf(*button), State::TakeReward);
    auto nowhere = Find(quests.MissionQuest, "completing_daily_quests");
    nowhere.IsCompleted = false;
    QuestActionButtonHelper::SetState(nowhere, *button);
    EXPECT_FALSE(button->gameObject()->activeSelf());

    // Achievements follow the same two flags: completion shows the button, and IsRewarded hides it
    // again although IsCompleted is still true.
    SubclassAchievements achievement;
    achievement.IsCompleted = true;
    QuestActionButtonHelper::SetState(achievement, *button);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    achievement.IsRewarded = true;
    QuestActionButtonHelper::SetState(achievement, *button);
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

TEST_F(QuestRowsTest, TheDailyRowShowsProgressCompletionAndTimeAndRaisesByItsButtonsState) {
    VDailyquestElement* row = Copy<VDailyquestElement>("Daily/DailyRow");
    Wake();
    auto* fill = row->gameObject()->transform()->Find("Slider/Fill")->gameObject();
    auto* progress = row->gameObject()->transform()->Find("Progress")->GetComponent<engine::Text>();

    // At zero the fill object is switched off altogether rather than drawn with no width; at 1 of
    // 5 it is active.
    row->SetProgress(0, 5);
    EXPECT_EQ(progress->text(), "0/5");
    EXPECT_FALSE(fill->activeSelf());
    row->SetProgress(1, 5);
    EXPECT_EQ(progress->text(), "1/5");
    EXPECT_TRUE(fill->activeSelf());
    // The completion text takes the place of the counter, so the 1/5 set before no longer shows.
    row->SetIsCompleted(true);
    EXPECT_EQ(progress->text(), "Done!");
    row->SetIsEmpty(true);
    EXPECT_TRUE(row->transform()->Find("Empty")->gameObject()->activeSelf());
    EXPECT_FALSE(row->transform()->Find("Quest")->gameObject()->activeSelf());
    // 90000 seconds are one day (86400) plus one hour (3600), hence "01 d" and "01:00". The "d" is
    // the day_short text from SetUp.
    row->SetTimeToReset(90000);
    EXPECT_EQ(row->transform()->Find("TimeLeft")->GetComponent<engine::Text>()->text(), "01 d 01:00");

    int rewards = 0;
    int maps = 0;
    auto a = row->OnClickReward().Add([&] { ++rewards; });
    auto b = row->OnClickGotoMap().Add([&] { ++maps; });
    VColorButton* button = row->ActionButton();
    // The two counts are running totals after the case, not the events of that case alone:
    // TakeReward expects maps to be 1 because of the GotoMap press before it.
    struct Case {
        State state;
        int rewards;
        int maps;
        bool buttonShown;
    };
    // GotoBuilding raises neither of the two watched events on a daily row. TakeReward stands last
    // because its press hides the button.
    for (const Case c : {Case{State::GotoBuilding, 0, 0, true}, Case{State::GotoMap, 0, 1, true},
                         Case{State::TakeReward, 1, 1, false}}) {
        button->SetStateIndex(static_cast<int>(c.state));
        row->OnClickActionButtondHandler();
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(maps, c.maps);
        EXPECT_EQ(button->gameObject()->activeSelf(), c.buttonShown);
    }
    // Three presses leave one sound, so taking the reward is the press that plays it.
    EXPECT_EQ(sounds, (std::vector<std::string>{"KestromAudio / Award"}));
}

TEST_F(QuestRowsTest, AnOrderRowShowsItsProgressOnlyWhileSelectedAndOpen) {
    auto* group = root->AddComponent<engine::ToggleGroup>();
    // Both rows must be able to start unselected, and a toggle group that forbids switching off
    // may insist on one toggle being on.
    group->SetAllowSwitchOff(true);
    VOrderElement* open = Copy<VOrderElement>("Orders/OrderRow");
    VOrderElement* done = Copy<VOrderElement>("Orders/OrderRow");
    // Sharing one group is what makes selecting one row deselect the other; the last checks on the
    // open row depend on it.
    for (VOrderElement* row : {open, done}) row->ItemToggle()->Toggle()->SetGroup(group);
    Wake();
    open->SetIsCompleted(false);
    done->SetIsCompleted(true);
    auto slider = [](VOrderElement* row) {
        return row->transform()->Find("Slider")->gameObject()->activeSelf();
    };
    auto background = [](VOrderElement* row) {
        return row->transform()->Find("Background")->GetComponent<engine::Image>();
    };
    EXPECT_EQ(background(open)->color(), VOrderElement::UNSELECTED_COLOR);
    EXPECT_EQ(SpriteName(background(done)), "completed_background");
    EXPECT_TRUE(done->transform()->Find("Done")->gameObject()->activeSelf());

    open->ItemToggle()->SetIsSelected(true);
    EXPECT_TRUE(slider(open));
    EXPECT_EQ(background(open)->color(), engine::Color::white);
    // One selection has two effects. The group deselects the open row, which loses its slider and
    // gets its unselected colour back, while the completed row stays without a slider even though
    // it is now selected.
    done->ItemToggle()->SetIsSelected(true);
    EXPECT_FALSE(slider(done));
    EXPECT_FALSE(slider(open));
    EXPECT_EQ(background(open)->color(), VOrderElement::UNSELECTED_COLOR);
}

TEST_F(QuestRowsTest, TheDetailShowsConditionsRewardsAndRaisesByItsButtonsState) {
    UseItems({"gold"});
    auto* detail = Copy<VQuestDetailView>("MissionDetail");
    Wake();
    detail->Setup(Find(quests.MissionQuest, "smith_visit"));

    Transform* conditions = detail->transform()->Find("Conditions");
    // Asserted rather than expected, because the GetChild calls below need both children to exist.
    ASSERT_EQ(conditions->childCount(), 2);
    EXPECT_EQ(conditions->GetChild(0)->GetComponent<TextsStorage>()->GetTextField(0)->text(), "Win twice");
    // Field 0 of a condition holds the task's text and field 1 its progress. The slash has spaces
    // round it here, unlike the daily row's 0/5.
    EXPECT_EQ(conditions->GetChild(0)->GetComponent<TextsStorage>()->GetTextField(1)->text(), "0 / 2");
    EXPECT_EQ(conditions->GetChild(1)->GetComponent<TextsStorage>()->GetTextField(1)->text(), "0 / 1");
    EXPECT_EQ(detail->transform()->Find("Description")->GetComponent<engine::Text>()->text(),
              "Visit the smith");
    EXPECT_EQ(detail->transform()->Find("Header")->GetComponent<engine::Text>()->text(), "Smith");
    Transform* tile = detail->transform()->Find("Rewards")->GetChild(0);
    EXPECT_EQ(SpriteName(tile->Find("Icon")->GetComponent<engine::Image>()), "item/gold");
    EXPECT_EQ(tile->Find("Count")->GetComponent<engine::Text>()->text(), "400");
    EXPECT_EQ(QuestActionButtonHelper::StateOf(*detail->ActionButton()), State::GotoBuilding);

    int reward = 0, map = 0, building = 0;
    auto a = detail->OnClickReward().Add([&] { ++reward; });
    auto b = detail->OnClickGotoMap().Add([&] { ++map; });
    auto c = detail->OnClickGotoBuilding().Add([&] { ++building; });
    // The first press uses the GotoBuilding state that Setup chose; the other two states are set
    // by hand. Totals of one each show that no press raised an event beyond its own.
    detail->OnClickActionButtondHandler();
    detail->ActionButton()->SetStateIndex(static_cast<int>(State::GotoMap));
    detail->OnClickActionButtondHandler();
    detail->ActionButton()->SetStateIndex(static_cast<int>(State::TakeReward));
    detail->OnClickActionButtondHandler();
    EXPECT_EQ((std::vector<int>{reward, map, building}), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(detail->ActionButton()->gameObject()->activeSelf());
    EXPECT_EQ(sounds, (std::vector<std::string>{"KestromAudio / Award"}));
}

TEST_F(QuestRowsTest, TheOrderDetailSwitchesBetweenTheOrderAndNothingSelected) {
    auto* detail = Copy<VOrderQuestDetailView>("OrdersPanel/OrderDetail");
    Wake();
    GameObject* panel = detail->transform()->Find("NothingSelected")->gameObject();
    GameObject* content = detail->transform()->Find("Scroll/Content")->gameObject();
    detail->Setup(Find(quests.DailyOrder, "order_wood_3"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(content->activeSelf());
    EXPECT_TRUE(detail->ActionButton()->gameObject()->activeSelf());
    detail->NoSelect();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(content->activeSelf());
    // The button's own flag is read, so hiding a parent of it would not be enough for NoSelect to
    // pass.
    EXPECT_FALSE(detail->ActionButton()->gameObject()->activeSelf());
}

TEST_F(QuestRowsTest, AnExpanderWithNothingToListCannotOpenAndOneWithTwoShowsThemEightMsApart) {
    // The listed children appear 8 ms apart, so frames are set to 2 ms. Much longer frames could
    // bring in both children at once and hide the gap.
    Host().SetFrameStep(0.002);
    // Children and listed count differ on purpose: the first expander has two children but lists
    // none, and the second has three and lists two.
    VExpander* empty = CopyExpander(2, 0);
    VExpander* two = CopyExpander(3, 2);
    Wake();
    auto arrow = [](VExpander* e) { return e->transform()->Find("Arrow")->GetComponent<engine::Image>(); };
    EXPECT_FALSE(empty->Interactable());
    EXPECT_EQ(arrow(empty)->color(), VExpander::DISABLED_ARROW_COLOR);
    EXPECT_FALSE(empty->Expand());

    Transform* container = two->Container();
    EXPECT_FALSE(container->gameObject()->activeSelf());
    container->GetChild(2)->gameObject()->SetActive(true);
    int changes = 0;
    auto watch = two->OnValueChanged().Add([&](VExpander* e) {
        EXPECT_EQ(e, two);
        ++changes;
    });
    // The event and the container's activation come at once, before any frame runs. The listed
    // children start hidden and are revealed over time.
    two->SetExpand(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(container->gameObject()->activeSelf());
    EXPECT_FALSE(container->GetChild(0)->gameObject()->activeSelf());
    // 8.5 ms is past the first 8 ms step but short of the second at 16 ms, so just one child has
    // appeared. The further 8 ms make 16.5 ms, which brings in the second.
    RunFor({0.0085});
    EXPECT_TRUE(container->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(container->GetChild(1)->gameObject()->activeSelf());
    RunFor({0.008});
    EXPECT_TRUE(container->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(container->GetChild(2)->gameObject()->activeSelf());  // beyond the list: left alone

    // Emptying the list closes an expander that is already open, and does so without a frame being
    // run.
    two->SetListCount(0);
    EXPECT_FALSE(two->Expand());
    EXPECT_FALSE(two->Interactable());
    EXPECT_FALSE(container->gameObject()->activeSelf());
}

// The rows are copies of a template and the details live in the window: each action button
// presses the row or detail it lies in.
TEST_F(QuestRowsTest, AnActionButtonPressesTheRowOrDetailItLiesIn) {
    const std::vector<int> second = {0, 1};
    // Index 0 is the copy left alone and index 1 the pressed one.
    EXPECT_EQ(PressTheSecondOfTwoCopies<VDailyquestElement>("Daily/DailyRow"), second);
    EXPECT_EQ(PressTheSecondOfTwoCopies<VQuestDetailView>("MissionDetail"), second);
    EXPECT_EQ(PressTheSecondOfTwoCopies<VOrderQuestDetailView>("OrdersPanel/OrderDetail"), second);
}

}  // namespace
