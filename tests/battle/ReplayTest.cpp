/*
 * Tests how a recorded battle is cut into batches of atoms, how the playback panel answers its
 * controls, and how a replay row and a creature item behave. The batch test reads its battle from
 * a JSON fixture and compares atom kinds by name. The panel tests share a fixture that builds the
 * controls, hands them to the presenter and writes what its events raise into one ordered log, so
 * a test works a control and then reads the log. The order of setup matters: the panel stays
 * inactive until it is configured, and the listeners join once it is active.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/ReplayCreatureItem.h"
#include "battle/ReplayEvents.h"
#include "battle/ReplayItem.h"
#include "battle/ReplayPanelPresenter.h"
#include "battle/atoms/Base.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "support/FixturePath.h"
#include "support/TestHost.h"

namespace {

using engine::GameObject;

// A fixture that cannot be opened leaves the text empty and parsing then throws, so a lost or
// malformed recording fails the test instead of passing for an empty battle. A missing key throws
// from at() in the same way.
ReplayEvents RecordedBattle() {
    std::ifstream in(FixturePath("battle/replay.json"));
    std::stringstream text;
    text << in.rdbuf();
    // Kept as an object of its own, because the parsed document is a temporary that ends with this
    // statement.
    const boost::json::object recorded = boost::json::parse(text.str()).as_object();
    ReplayEvents events;
    events.AnimationAtoms = MEventsResponse::ParseAtoms(recorded.at("atoms").as_array());
    for (const auto& index : recorded.at("key_atoms").as_array()) events.KeyAtoms.push_back(static_cast<int>(index.as_int64()));
    return events;
}

// Keeps the borders between batches: an empty batch would still show as an empty inner list.
std::vector<std::vector<std::string>> Kinds(const std::vector<MEventsResponse::AtomList>& batches) {
    std::vector<std::vector<std::string>> kinds;
    for (const auto& batch : batches) {
        kinds.emplace_back();
        for (const auto& atom : batch) kinds.back().emplace_back(Atoms::AtomTypeName(atom->Type));
    }
    return kinds;
}

// A key frame is an index into KeyAtoms, whose entries are in turn indices into AnimationAtoms.
// Counting through the nine kinds of the first case, key frames 0 to 3 start at atoms 0, 2, 5 and
// 7. Key frame 1 therefore begins at the first Turn, and the connect at atom 5 opens its second
// batch.
TEST(ReplayEventsTest, AKeyFrameGivesTheRestOfTheBattleSplitAtEachLaterConnect) {
    const ReplayEvents battle = RecordedBattle();
    ASSERT_EQ(battle.AnimationAtoms.size(), 9u);
    using Batches = std::vector<std::vector<std::string>>;
    struct Case {
        int keyFrame;
        Batches expected;
    };
    const Case cases[] = {
        {0, {{"BattleOnConnect", "BattleStart", "Turn", "Skill", "PlayerTurnEnd"}, {"BattleOnConnect", "Turn", "CreatureDead", "BattleEnd"}}},
        {1, {{"Turn", "Skill", "PlayerTurnEnd"}, {"BattleOnConnect", "Turn", "CreatureDead", "BattleEnd"}}},
        {2, {{"BattleOnConnect", "Turn", "CreatureDead", "BattleEnd"}}},  // the walk's own first connect opens no new batch
        {3, {{"CreatureDead", "BattleEnd"}}},
        {4, {}},
        {-1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Kinds(battle.BatchesFromKeyFrame(c.keyFrame)), c.expected) << c.keyFrame;

    // Key frames 0 and 1 exist here, but their entries, 42 and -3, lie outside the nine atoms, one
    // past each end. That must give no batches rather than a read out of range.
    ReplayEvents broken = battle;
    broken.KeyAtoms = {42, -3};
    EXPECT_TRUE(broken.BatchesFromKeyFrame(0).empty());
    EXPECT_TRUE(broken.BatchesFromKeyFrame(1).empty());
}

class ReplayPanelTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("Panel");
        // Inactive while the children are built, so the panel first becomes active with all its
        // controls in place.
        root->SetActive(false);
        auto button = [root](const char* name) {
            return GameObject::Create(name, root->transform())->AddComponent<engine::Button>();
        };
        controls.Back = button("Back");
        controls.Next = button("Next");
        controls.Stop = button("Stop");
        controls.PlayPause = button("PlayPause");
        // These two faces are not handed over in controls. What ties them to the presenter is
        // their name and their place under the PlayPause button.
        play = GameObject::Create(ReplayPanelPresenter::PLAY_NAME, controls.PlayPause->transform());
        pause = GameObject::Create(ReplayPanelPresenter::PAUSE_NAME, controls.PlayPause->transform());
        controls.ToStart = button("ToStart");
        controls.ToEnd = button("ToEnd");
        controls.Slider = GameObject::Create("Slider", root->transform())->AddComponent<engine::Slider>();
        // Slider values stand for key frame indices, so fractions have no meaning.
        controls.Slider->SetWholeNumbers(true);
        controls.SliderValue = GameObject::Create("Value", root->transform())->AddComponent<engine::Text>();
        panel = root->AddComponent<ReplayPanelPresenter>();
        panel->Configure(controls);
        // Switched off before activation, so a Stop button found enabled at the start of a test
        // must have been enabled by the panel itself.
        controls.Stop->SetInteractable(false);
        root->SetActive(true);
        // The three events that carry a key frame share one listener body. The event pointer is
        // captured by value because the loop variable is gone by the time a button is pressed.
        for (auto* event : {&panel->OnBackPressed, &panel->OnNextPressed, &panel->OnPlayPressed})
            event->Add([this, event](int frame) { seen.push_back(Name(event) + " " + std::to_string(frame)); });
        panel->OnPausePressed.Add([this] { seen.push_back("pause"); });
        panel->OnStopPressed.Add([this] { seen.push_back("stop"); });
        panel->OnToStartPressed.Add([this] { seen.push_back("start"); });
        panel->OnToEndPressed.Add([this] { seen.push_back("end"); });
    }
    // Tells events apart by address; whatever is neither back nor next counts as play, so an event
    // added to the loop in SetUp needs its own branch here.
    std::string Name(const rx::Event<int>* event) const {
        return event == &panel->OnBackPressed ? "back" : event == &panel->OnNextPressed ? "next" : "play";
    }

    ReplayPanelPresenter::Controls controls;
    GameObject* play = nullptr;
    GameObject* pause = nullptr;
    ReplayPanelPresenter* panel = nullptr;
    // Entries stand in the order raised, for example "back 2" for Back pressed at key frame 2.
    std::vector<std::string> seen;
};

TEST_F(ReplayPanelTest, ButtonsRaiseTheirEventsWithTheKeyFrameAndPlayPauseTogglesTheStopButton) {
    EXPECT_TRUE(controls.Stop->interactable());  // enabled when the panel is made
    panel->SetKeyFramesCount(4);
    EXPECT_EQ(panel->KeyFramesCount(), 4);
    panel->SetKeyFrame(2);
    EXPECT_TRUE(seen.empty());  // set by code: no event
    EXPECT_EQ(controls.SliderValue->text(), "2");

    // Back and Next report the key frame the panel is on, not the one to go to: both log 2, and
    // the later "play 2" shows that neither press moved the slider.
    controls.Back->onClick().Invoke();
    controls.Next->onClick().Invoke();
    controls.ToStart->onClick().Invoke();
    controls.ToEnd->onClick().Invoke();
    controls.PlayPause->onClick().Invoke();  // playing at first: pauses
    EXPECT_FALSE(panel->Playing());
    EXPECT_TRUE(play->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(controls.Stop->interactable());
    controls.PlayPause->onClick().Invoke();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_TRUE(controls.Stop->interactable());
    // Stop ends playing and shows the play face as a pause does, but logs only "stop"; the
    // expected log holds a single "pause", from the first press.
    controls.Stop->onClick().Invoke();
    EXPECT_FALSE(panel->Playing());
    EXPECT_TRUE(play->activeSelf());
    EXPECT_EQ(seen, (std::vector<std::string>{"back 2", "next 2", "start", "end", "pause", "play 2", "stop"}));

    controls.Slider->SetValue(3);  // the player moves the slider
    EXPECT_EQ(seen.back(), "play 3");
    EXPECT_EQ(controls.SliderValue->text(), "3");
}

TEST_F(ReplayPanelTest, BackAndNextArePressableOnlyWhileThereIsAKeyFrameBeforeOrAfter) {
    panel->SetKeyFramesCount(3);
    struct Case {
        int keyFrame;
        bool back;
        bool next;
    };
    // With three key frames the indices run from 0 to 2, so Back is off at 0 and Next is off at 2.
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        panel->SetKeyFrame(c.keyFrame);
        EXPECT_EQ(controls.Back->interactable(), c.back) << c.keyFrame;
        EXPECT_EQ(controls.Next->interactable(), c.next) << c.keyFrame;
    }
    // The loop left the panel on key frame 2; with two key frames the highest index is 1.
    panel->SetKeyFramesCount(2);  // shrinking clamps the slider quietly
    EXPECT_EQ(panel->KeyFrame(), 1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ReplayPanelTest, AListenerThatDestroysThePanelEndsItsControls) {
    // The destruction is requested from inside the press, while the panel is still raising its
    // event, so the presenter must cope with a listener that removes it.
    panel->OnPausePressed.Add([this] { engine::Object::Destroy(panel->gameObject()); });
    controls.PlayPause->onClick().Invoke();
    RunFrames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"pause"});
}

TEST_F(ReplayPanelTest, AfterDestroyNoControlRaisesAnything) {
    // Only the presenter is told to destroy itself; the buttons are still there to be asked for
    // their listeners.
    panel->Destroy();
    for (engine::Button* button : {controls.Back, controls.Next, controls.Stop, controls.PlayPause, controls.ToStart, controls.ToEnd})
        EXPECT_EQ(button->onClick().RuntimeListenerCount(), 0);
    controls.Slider->SetValue(1);
    EXPECT_TRUE(seen.empty());
}

using ReplayItemsTest = engine::testing::EngineTest;

TEST_F(ReplayItemsTest, TheWatchStreamSendsTheItemOnEachPressAndACreatureShowsAStarPerLevel) {
    GameObject* row = GameObject::Create("Replay");
    row->SetActive(false);
    auto* item = row->AddComponent<ReplayItem>();
    item->WatchButton = GameObject::Create("Watch", row->transform())->AddComponent<engine::Button>();
    row->SetActive(true);
    int first = 0, second = 0;
    // Each subscriber makes its own call for the stream, and both must hear both presses. The
    // first counts a press only if the item sent is this very row, so 2 proves the identity as
    // well as the number.
    item->OnWatchAsObservable().Subscribe([&](const engine::Ref<ReplayItem>& watched) { first += watched.Get() == item; });
    item->OnWatchAsObservable().Subscribe([&](const engine::Ref<ReplayItem>&) { ++second; });
    item->WatchButton->onClick().Invoke();
    item->WatchButton->onClick().Invoke();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);

    auto* creature = GameObject::Create("Creature")->AddComponent<ReplayCreatureItem>();
    creature->LevelText = GameObject::Create("Level", creature->transform())->AddComponent<engine::Text>();
    creature->StarsRow = GameObject::Create("Stars", creature->transform())->transform();
    for (int i = 0; i < 5; ++i) GameObject::Create("Star", creature->StarsRow.Get());
    // Level 0 shows no star and level 7 fills all five, while the text still reads 7: the cap
    // applies to the stars, not to the number.
    for (int level : {0, 3, 7}) {
        creature->SetLevel(level);
        int shown = 0;
        for (int i = 0; i < 5; ++i) shown += creature->StarsRow->GetChild(i)->gameObject()->activeSelf();
        EXPECT_EQ(shown, std::min(level, 5)) << level;
        EXPECT_EQ(creature->LevelText->text(), std::to_string(level));
    }
}

}  // namespace
