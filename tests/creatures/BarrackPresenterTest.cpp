#include "creatures/BarrackPresenter.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <map>
#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/BarrackScene.h"
#include "creatures/InventoryService.h"
#include "creatures/ItemsCraft.h"
#include "creatures/ReceivedBatches.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "net/MainServerService.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "rx/BehaviorSubject.h"
#include "support/MainServerStart.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "town/BuildingsService.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/items/ListItemCount.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/widgets/ButtonWarningDisable.h"

namespace {

using namespace barrack_scene;
using engine::GameObject;
using Strings = std::vector<std::string>;

// The skills panel, on the grades tab.
const std::string SKILLS = "Window/Window/Background/Grades/Skills/";

// The town's badge service as the barrack sees it: states set by the test, announcements
// replayed to a new subscriber, reports kept.
class FakeNews : public IBarrackNews {
public:
    // Keyed by creature id; an id without an entry counts as having no badge.
    std::map<std::string, NotificationState> Cells;
    rx::BehaviorSubject<std::string> News{""};
    // Holds the tab name and creature id of each report in call order, for example "grades
    // c_fairy".
    Strings Seen;

    rx::Observable<std::string> BarrackCreatureNews() const override { return News.AsObservable(); }
    // Uses find because the method is const and because a lookup must not add an entry for an
    // unknown creature.
    NotificationState GetAssessmentForCreature(const std::string& id) const override {
        const auto found = Cells.find(id);
        return found == Cells.end() ? NotificationState::Nothing : found->second;
    }
    // Shares the cell's state, so one entry in Cells lights both the creature's cell and its
    // grades tab.
    NotificationState GetAssessmentForCreatureGradesAndEvolutionTab(const std::string& id) const override {
        return GetAssessmentForCreature(id);
    }
    // The talents tab has no badge here, whatever Cells holds.
    NotificationState GetAssessmentForCreatureTalentsTab(const std::string&) const override {
        return NotificationState::Nothing;
    }
    void SeeCreatureGradesAndEvolutionInBarrack(const std::string& id) override {
        Seen.push_back("grades " + id);
    }
    void SeeCreatureTalentsInBarrack(const std::string& id) override { Seen.push_back("talents " + id); }
};

// The barrack window shown in a scene that has the interface's overlay, message box, toast
// and error window, its caches filled from the stand-in server's own answer.
class BarrackPresenterTest : public engine::testing::EngineTest {
protected:
    // The base setup comes first because the objects created below need the engine. The singletons
    // are filled before a test builds its window, so the window finds its texts, stock and overlay
    // when it first shows.
    void SetUp() override {
        EngineTest::SetUp();
        SubclassTranslation translation;
        translation.Key = "en";
        // Texts with {0} are filled by position: the reset question given Frost, 80 and 20 becomes
        // "Reset Frost? 80% back, 20 now."
        translation.LanguageValues = {{"talent_frost", "Frost"},
                                      {"barrack_reset_talent_msg", "Reset {0}? {1}% back, {2} now."},
                                      {"err_msg_no_more_gold", "Not enough gold."},
                                      {"evolve_refused", "Not yet."},
                                      {"button_ok", "OK"},
                                      {"barrack_talents_warn_prev_no_learn", "Learn first"},
                                      {"building_barrack", "Barrack"},
                                      {"talent_need_level", "Needs level {0}."}};
        LocalizationService::Instance().SetTranslation(translation);
        // Records the sound names in the order they are requested, which lets a test compare the
        // exact sequence.
        InterfaceSound::SetPlayer([this](const std::string& name) { sounds.push_back(name); });
        GameObject::Create("Overlay")->AddComponent<VLoadingOverlay>();
        ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");
        test_support::MakeWarningToast();
        test_support::RegisterErrorWindowPrefab();
        // Later checks count from this stock: 1500 gold less a talent's 500 leaves 1000, 40 souls
        // less an evolution's 30 leave 10, and 100 crystals plus the 20 given back by a reset make
        // 120.
        InventoryService::Instance().SetupItems(
            {{1500, "gold"}, {40, "pet_soul_fairy"}, {100, "crystal"}, {1, "amulet_2"}});
    }
    // The server goes before the engine's own teardown, the reverse of the order they were set up
    // in. Tests that never connected hold a null pointer, and resetting that does nothing.
    void TearDown() override {
        server.reset();
        EngineTest::TearDown();
    }

    // Starts the server, connects to it and fills the creature cache. A failed ASSERT here returns
    // from this helper alone; the calling test carries on with its next line.
    void ConnectToDevServer() {
        server = std::make_unique<devserver::DevServer>(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA));
        // The ticket is set before the connection is started.
        MainServerService::SetTicket(
            R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})");
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
        // The creatures are taken straight from the server's data instead of being requested, so
        // filling the cache adds no batch to those the tests count.
        const boost::json::array* tree = server->Data().Answer("profile.creatures.creature_skill_tree");
        ASSERT_NE(tree, nullptr);
        CreaturesCacheService::Instance().SetOrAddNewCreatures(
            BaseResponse::Parse<ProfileCreaturesCreatureSkillTreeResponse>(boost::json::value(*tree))
                .CreaturesTownInfo);
    }
    void Show(StandIns standIns = {}) {
        w = MakeWindow(standIns);
        w.Root->SetActive(true);
        RunFrames(2);
    }
    // Goes through the cell's toggle as a tap would. With the development server's data, position
    // 0 is the fairy, 1 the golem and 2 the wolf.
    void Select(int index) {
        w.Cell(index)->ItemToggle()->SetIsSelected(true);
        RunFrames(1);
    }
    // Runs a press and waits for its batch to end.
    void Press(const std::function<void()>& press) {
        press();
        // The batch has to be in flight as soon as the press returns. Without this check a press
        // that sent nothing would pass the wait below at once.
        ASSERT_TRUE(w.Presenter->IsBatchInFlight());
        ASSERT_TRUE(WaitFor([&] { return !w.Presenter->IsBatchInFlight(); }, {10.0}));
        RunFrames(1);
    }
    // One entry per batch, each listing its requests in order as the method name followed by the
    // JSON body. Needs ConnectToDevServer to have run, since it reads the server object.
    std::vector<Strings> Batches() const { return ReceivedBatches(*server); }
    int Count(const std::string& id) const { return InventoryService::Instance().GetCountItem(id); }
    // The path is relative to the window's root and must lead to an object with a text component,
    // because the result is used without a check.
    std::string Text(const std::string& path) const {
        return w.Root->transform()->Find(path)->GetComponent<engine::TextBase>()->text();
    }

    // Null in tests that script their answers or build their records by hand.
    std::unique_ptr<devserver::DevServer> server;
    // Replaced whenever a test builds a window; the helpers above act on the latest one.
    Window w;
    Strings sounds;
};

TEST_F(BarrackPresenterTest, TheListShowsEveryOwnedCreatureAndTheSelectionFillsEveryPanel) {
    ConnectToDevServer();
    Show({.Talents = true});
    // An ASSERT, because the cells are reached by index right after it.
    ASSERT_EQ(w.Grid->childCount(), 3);
    EXPECT_TRUE(w.Cell(0)->ItemToggle()->IsSelected());
    EXPECT_FALSE(w.Cell(1)->ItemToggle()->IsSelected());
    ASSERT_TRUE(w.Presenter->CurrentCreature());
    EXPECT_EQ(w.Presenter->CurrentCreature()->Id, "c_fairy");
    EXPECT_EQ(w.Cell(1)->transform()->Find("Level")->GetComponent<engine::Text>()->text(), "2");

    // The fairy's numbers on the skills panel and the characteristics.
    EXPECT_EQ(Text(SKILLS + "Health"), "820");
    EXPECT_EQ(Text(SKILLS + "Armor"), "15");
    EXPECT_EQ(Text(SKILLS + "Physical"), "38");
    EXPECT_EQ(Text(SKILLS + "Spell"), "97");
    EXPECT_EQ(Text(SKILLS + "Damage"), "45");
    using V = CreatureDescriptionAndCharacteristics::Value;
    // Pairs each characteristic with the exact label text. A negative value keeps its sign, as the
    // fire resistance of -5 shows.
    const std::pair<V, const char*> characteristics[] = {
        {V::Health, "820"}, {V::Armor, "15"},    {V::Intelligence, "60"},
        {V::Agility, "31"}, {V::Strength, "22"}, {V::Air, "2"},
        {V::Water, "30"},   {V::Fire, "-5"},     {V::Light, "10"}};
    for (const auto& [value, text] : characteristics)
        EXPECT_EQ(w.Description->Label(value)->text(), text) << static_cast<int>(value);
    EXPECT_EQ(w.Description->Label(V::MagicResistance)->text(), "") << "not filled";
    // The first skill shows a level of 3, and the second shows 0 as a number instead of an empty
    // label.
    engine::Transform* skills = w.Skills->SkillsGrid();
    EXPECT_EQ(skills->GetChild(0)->GetComponent<ListItemCount>()->CountText()->text(), "3");
    EXPECT_EQ(skills->GetChild(1)->GetComponent<ListItemCount>()->CountText()->text(), "0");
    EXPECT_EQ(w.Talents->PointsText, "9/14");
    ASSERT_EQ(w.Talents->Nodes.size(), 2u) << "grouped by branch, first occurrence first";
    EXPECT_EQ(w.Talents->Nodes[0].size(), 2u);
    EXPECT_FALSE(w.Talents->LearnAllVisible) << "not a debug profile";

    // Another cell selects its creature.
    Select(2);
    EXPECT_EQ(w.Presenter->CurrentCreature()->Id, "c_wolf");
    EXPECT_EQ(Text(SKILLS + "Health"), "1500");
    EXPECT_EQ(sounds.back(), "KestromAudio / Switch");
}

TEST_F(BarrackPresenterTest, TheGradesTabShowsSlotsInSlotOrderTheGradeButtonAndTheEvolutionCost) {
    ConnectToDevServer();
    Show({.ItemWindow = true});
    struct Row {
        // The position in the list, then which of the two buttons should be visible and how many
        // slots should be drawn dark.
        int index;
        bool gradeButton, evolutionButton;
        int darkSlots;
    };
    // The fairy wears five of six; the golem all six below its last grade and at its last
    // evolution; the wolf all six at its last grade.
    const Row rows[] = {{0, false, true, 1}, {1, true, false, 0}, {2, false, true, 0}};
    // Each hidden button has its own reason: the fairy lacks a sixth worn item, the golem has no
    // evolution left and the wolf has no grade left.
    for (const Row& row : rows) {
        Select(row.index);
        EXPECT_EQ(w.Grades.Tab->GradeButton()->gameObject()->activeSelf(), row.gradeButton) << row.index;
        EXPECT_EQ(w.Grades.Tab->EvolutionButton()->gameObject()->activeSelf(), row.evolutionButton)
            << row.index;
        int dark = 0;
        // Each true adds one, so the fairy with five items worn gives 1.
        for (int i = 0; i < 6; ++i) dark += w.Slot(i)->IsDarknes();
        EXPECT_EQ(dark, row.darkSlots) << row.index;
    }

    Select(0);
    // Sent as slots 3, 0, 5, 1, 4, 2: shown by slot number, so position 1 is the amulet,
    // unworn and held.
    EXPECT_TRUE(w.Slot(1)->IsDarknes());
    EXPECT_EQ(w.Slot(1)->AvailableStatusSprite(), w.Grades.EquipSprite);
    // Pressing a slot hands the item window just that slot's item, with its slot number and
    // whether it is worn.
    w.Slot(1)->Button()->onClick().Invoke();
    ASSERT_EQ(w.ItemWindow()->Items.size(), 1u);
    EXPECT_EQ(w.ItemWindow()->Items[0].Id, "amulet_2");
    EXPECT_EQ(w.ItemWindow()->Items[0].SlotId, 1);
    EXPECT_FALSE(w.ItemWindow()->Items[0].IsEquiped);
    // Spends the only amulet held. No frame runs before the check, so the slot must react to the
    // inventory change itself.
    InventoryService::Instance().SubSpendItem("amulet_2", 1);
    EXPECT_EQ(w.Slot(1)->AvailableStatusSprite(), nullptr) << "no longer held, nothing to craft it from";

    // 40 of 30 souls: the evolve button; spent down to 20: the progress bar.
    EXPECT_TRUE(w.Grades.EvolveGroup->activeSelf());
    EXPECT_EQ(w.Grades.ProgressText->text(), "40/30");
    // 40 less 20 leaves 20, below the 30 needed. The button and the text have to follow at once,
    // again without a frame.
    InventoryService::Instance().SubSpendItem("pet_soul_fairy", 20);
    EXPECT_FALSE(w.Grades.EvolveGroup->activeSelf());
    EXPECT_EQ(w.Grades.ProgressText->text(), "20/30");
}

TEST_F(BarrackPresenterTest, EachActionIsOneBatchOfTheActionAndTheFreshRecord) {
    ConnectToDevServer();
    Show({.Talents = true});
    // The learn-all button is hidden for an ordinary profile, so the last row needs this flag to
    // be able to press it.
    ProfileIsDebugResponse debug;
    debug.Debug = true;
    ProfileService::Instance().UserInformation = debug;
    int learned = 0;
    auto onLearned = w.Presenter->OnTalentLearned.Add([&] { ++learned; });
    // The second request of each fairy batch, which re-reads the creature the action has just
    // changed.
    const std::string tree = R"(profile.creatures.creature_skill_tree {"creatures_id":["c_fairy"]})";

    // The rows run in order on one window and one server, so each starts from what the one before
    // it left behind, including the selected creature and the stock.
    struct Row {
        const char* name;
        std::function<void()> press;
        std::string action;
        std::function<void()> check;
    };
    const std::vector<Row> rows = {
        {"evolve", [&] { w.Grades.Tab->EvolutionButton()->onClick().Invoke(); },
         R"(profile.creatures.creature_evolve {"creature_id":"c_fairy"})",
         [&] {
             // 40 souls held less the cost of 30.
             EXPECT_EQ(Count("pet_soul_fairy"), 10) << "the cost shown at the press";
             EXPECT_TRUE(w.Grades.Tab->Preview()->EvolutionLevelupFx()->activeSelf());
             EXPECT_EQ(w.Presenter->CurrentCreature()->Id, "c_fairy") << "the same position selected again";
         }},
        {"learn",
         [&] {
             // The arguments are branch, x and y. This is the Frost node, n_frost_1.
             w.Talents->NodeSelected.Raise(0, 1, 0);
             EXPECT_TRUE(w.Talents->LearnInteractable);
             w.Talents->Learn.Raise();
         },
         R"(profile.creatures.creature_upgrade_talent_node {"creature_id":"c_fairy","node_id":"n_frost_1"})",
         [&] {
             // One learn raises the event once and takes 500 of the 1500 gold. The refreshed
             // record must not lose the selected node, which is highlighted again.
             EXPECT_EQ(learned, 1);
             EXPECT_EQ(Count("gold"), 1000);
             ASSERT_TRUE(w.Presenter->CurrentNode());
             EXPECT_EQ(w.Presenter->CurrentNode()->Id, "n_frost_1");
             EXPECT_EQ(w.Talents->Highlighted.back(), (std::vector<int>{0, 1, 0}));
             EXPECT_EQ(w.Presenter->TalentParticles().size(), 1u);
         }},
        {"reset",
         [&] {
             w.Talents->NodeSelected.Raise(0, 1, 0);
             EXPECT_TRUE(w.Talents->ResetVisible) << "nothing learned builds on it";
             w.Talents->Reset.Raise();
             MessageBoxYN* box = MessageBoxYN::Instance();
             EXPECT_EQ(box->transform()->Find("Description")->GetComponent<engine::Text>()->text(),
                       "Reset Frost? 80% back, 20 now.");
             EXPECT_FALSE(w.Presenter->IsBatchInFlight()) << "nothing sent before the answer";
             box->OnClickYes();
             box->GetComponent<VWindowAnimation>()->CloseHandle();
             // The request may leave some frames after the box starts to close, and Press checks
             // for it as soon as this row returns, so the row waits here.
             RunUntil([&] { return w.Presenter->IsBatchInFlight(); }, {2.0});
         },
         R"(profile.creatures.creature_reset_one {"creature_id":"c_fairy","talent_id":"n_frost_1"})",
         [&] { EXPECT_EQ(Count("crystal"), 120); }},
        {"learn all",
         [&] {
             EXPECT_TRUE(w.Talents->LearnAllVisible);
             w.Talents->LearnAll.Raise();
         },
         R"(profile.creatures.creature_debug_upgrade_max {"creature_id":"c_fairy"})",
         [&] {
             // Unlike learning a single node, learning all of them drops the node selection and
             // returns to the default text.
             EXPECT_FALSE(w.Presenter->CurrentNode()) << "the selection cleared";
             EXPECT_TRUE(w.Talents->DefaultDescriptionVisible);
             EXPECT_FALSE(w.Talents->ResetVisible);
         }},
    };
    // Matched to the rows by index, so both tables must stay in the same order. Learning plays two
    // sounds, and a reset plays nothing beyond the box opening.
    const Strings expectedSounds[] = {{"KestromAudio / Evolution"},
                                      {"KestromAudio / Learn", "KestromAudio / PayMoney"},
                                      {"KestromAudio / Window"},  // the question's box
                                      {"KestromAudio / Learn"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Together with the check for one more batch, this shows that the press sent exactly one
        // and that the last one received is its own.
        const std::size_t before = Batches().size();
        // Cleared for each row because the comparison below is of the whole list, not just its
        // last entry.
        sounds.clear();
        Press(row.press);
        const std::vector<Strings> batches = Batches();
        ASSERT_EQ(batches.size(), before + 1) << row.name;
        // Order matters: the action comes first so that the record read after it already contains
        // the change.
        EXPECT_EQ(batches.back(), (Strings{row.action, tree})) << row.name;
        EXPECT_FALSE(VLoadingOverlay::Instance()->IsVisible()) << row.name;
        EXPECT_EQ(sounds, expectedSounds[i]) << row.name;
        row.check();
    }

    // The grade is raised for the golem, whose six slots are worn.
    Select(1);
    // The golem is the creature whose grade button is visible. The re-read must name the golem
    // too, which shows that the id follows the selection.
    const std::size_t before = Batches().size();
    Press([&] { w.Grades.Tab->GradeButton()->onClick().Invoke(); });
    ASSERT_EQ(Batches().size(), before + 1);
    EXPECT_EQ(Batches().back(),
              (Strings{R"(profile.creatures.creature_grade_upgrade {"creature_id":"c_golem"})",
                       R"(profile.creatures.creature_skill_tree {"creatures_id":["c_golem"]})"}));
    EXPECT_EQ(w.Presenter->GradeParticles().size(), 6u) << "a sparkle on every slot";
    EXPECT_EQ(w.Presenter->CurrentCreature()->Id, "c_golem");
    // The handler refers to a local counter, while the presenter lives in the fixture beyond this
    // body, so it is detached before the counter goes.
    onLearned.Dispose();
}

TEST_F(BarrackPresenterTest, ASecondTapWhileTheBatchIsOutSendsNothing) {
    ConnectToDevServer();
    Show();
    engine::Button* evolve = w.Grades.Tab->EvolutionButton();
    evolve->onClick().Invoke();
    evolve->onClick().Invoke();
    // A different action is tried as well, so the block has to cover more than a repeat of the
    // same button.
    w.Grades.Tab->GradeButton()->onClick().Invoke();
    ASSERT_TRUE(WaitFor([&] { return !w.Presenter->IsBatchInFlight(); }, {10.0}));
    RunFrames(1);
    // The server answers in order: anything sent by the later taps would be here by now.
    EXPECT_EQ(Batches().size(), 1u);
    // 40 less 30 once. A second charge would have changed this number.
    EXPECT_EQ(Count("pet_soul_fairy"), 10) << "the cost taken once";
}

TEST_F(BarrackPresenterTest, ARefusedEvolutionShowsTheServersTextAndChangesNothing) {
    // Scripts the answers in place of the development server, which lets the test choose a
    // refusal.
    ServerHarness harness(Host());
    // The batch itself succeeds with code 0, but its first part, the evolution, carries code 2 and
    // a text key. The second part succeeds with an empty creature list, so the refusal has to be
    // found inside the batch.
    harness.Answer(
        "batch.batch",
        R"({"code":0,"response":[[{"code":2,"error":"refused","user_text":[{"key":["evolve_refused"],"params":[]}]}],)"
        R"([{"code":0,"creatures_town_info":[]}]]})");
    SubclassCreaturesTownInfo fairy;
    fairy.Id = "c_fairy";
    fairy.Evolution.Level = 1;
    // The cost of 30 is covered by the 40 souls held, so the press goes out and the refusal comes
    // from the server, not from a missing cost.
    fairy.Evolution.Spend = SubclassSpend{30, "pet_soul_fairy"};
    CreaturesCacheService::Instance().SetOrAddNewCreature(fairy);
    Show();
    w.Grades.Tab->EvolutionButton()->onClick().Invoke();
    ASSERT_TRUE(WaitFor([&] { return !w.Presenter->IsBatchInFlight(); }, {10.0}));
    RunFrames(1);
    EXPECT_EQ(harness.Calls("batch.batch").size(), 1u);
    VWarning* warning = VWarning::Instance();
    EXPECT_TRUE(warning->gameObject()->activeSelf());
    // The key sent by the server is turned into its translated text before it is shown.
    EXPECT_EQ(warning->transform()->Find("Label")->GetComponent<engine::Text>()->text(), "Not yet.");
    // None of the souls are taken when the evolution is refused.
    EXPECT_EQ(Count("pet_soul_fairy"), 40);
    EXPECT_FALSE(VLoadingOverlay::Instance()->IsVisible());
    EXPECT_FALSE(w.Grades.Tab->Preview()->EvolutionLevelupFx()->activeSelf());
    // Other sounds are allowed as long as the last is not the evolution's. The empty case is
    // tested first because back() needs at least one element.
    EXPECT_TRUE(sounds.empty() || sounds.back() != "KestromAudio / Evolution");
}

TEST_F(BarrackPresenterTest, ADeepLinkSwitchesItsTabOneFrameAfterShowingAndOnlyOnce) {
    SubclassCreaturesTownInfo fairy;
    fairy.Id = "c_fairy";
    CreaturesCacheService::Instance().SetOrAddNewCreature(fairy);
    // The window's title is taken from this building's name key, which the last part of the test
    // reads.
    SubclassBuildings barrack;
    barrack.Id = "barrack";
    barrack.Name = "building_barrack";
    BuildingsService::Instance().SetupBuildings({barrack});
    // Must be set before the window is activated, as the link is picked up when it shows.
    BuildingsService::Instance().ActionOpeningBuilding = "talents";
    // Show is not used here because it runs frames, and the tab has to be seen before the switch
    // as well as after it.
    w = MakeWindow();
    w.Root->SetActive(true);
    EXPECT_FALSE(w.TalentsTabToggle->isOn());
    RunFrames(2);
    EXPECT_TRUE(w.TalentsTabToggle->isOn());
    // Following the link empties it, which is what keeps the next showing from switching tabs
    // again.
    EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, "");

    // Goes back to the other tab first, so that a link followed twice would be noticed.
    w.GradesTabToggle->SetIsOn(true);
    w.Root->SetActive(false);
    w.Root->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(w.GradesTabToggle->isOn()) << "a link is followed once";

    // An unknown key is logged and cleared like a known one, and it leaves the current tab alone.
    BuildingsService::Instance().ActionOpeningBuilding = "forge";
    w.Root->SetActive(false);
    w.Root->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(Host().HasLog("Not define ActionOpeningBuilding key: forge"));
    EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, "");
    EXPECT_TRUE(w.GradesTabToggle->isOn());
    EXPECT_EQ(Text("Window/Title"), "Barrack") << "the building's name";

    // The close button closes the window through its animation.
    w.Close->onClick().Invoke();
    // The window stays active while the animation plays, so frames run until it is hidden.
    ASSERT_TRUE(RunUntil([&] { return !w.Root->activeSelf(); }, {2.0}));
}

TEST_F(BarrackPresenterTest, ATalentNodeOffersLearningAndResettingByItsStateAndTheCostHeld) {
    ConnectToDevServer();
    // Leaves 1500 less 1400, that is 100 gold. It is spent before the window shows, so the first
    // selection already sees too little.
    InventoryService::Instance().SubSpendItem("gold", 1400);
    Show({.Talents = true});
    struct Row {
        // The node's branch and its cell in the tree, followed by the state each part of the
        // description should have.
        int branch, x, y;
        bool defaultDescription, reset, learnShown, learnEnabled, priceShown;
        const char* condition;  // null: hidden
    };
    // Points 9 of 14 and 100 gold of 500: the learnable node's button is dimmed; the locked
    // node names the node leading to it; no node at all shows the default text.
    const Row rows[] = {
        {0, 1, 0, false, true, true, false, true, nullptr},
        {1, 0, 0, false, false, true, false, true, nullptr},
        {0, 1, 1, false, false, false, false, false, "Learn first - Frost"},
        {IBarrackTalents::NO_SELECTION, 0, 0, true, false, false, false, false, nullptr},
    };
    for (const Row& row : rows) {
        w.Talents->ConditionVisible = false;
        w.Talents->LearnVisible = false;
        w.Talents->NodeSelected.Raise(row.branch, row.x, row.y);
        const std::string at =
            std::to_string(row.branch) + "," + std::to_string(row.x) + "," + std::to_string(row.y);
        EXPECT_EQ(w.Talents->DefaultDescriptionVisible, row.defaultDescription) << at;
        EXPECT_EQ(w.Talents->ResetVisible, row.reset) << at;
        // With no node selected only the default text and the hidden reset button are checked.
        if (row.defaultDescription) continue;
        EXPECT_EQ(w.Talents->LearnVisible, row.learnShown) << at;
        EXPECT_EQ(w.Talents->LearnInteractable, row.learnEnabled) << at;
        // The warning is the exact opposite of an enabled button, also for the locked node whose
        // learn button is not shown.
        EXPECT_EQ(w.Talents->LearnWarning, !row.learnEnabled) << at;
        EXPECT_EQ(w.Talents->PriceVisible, row.priceShown) << at;
        EXPECT_EQ(w.Talents->ConditionVisible, row.condition != nullptr) << at;
        if (row.condition) {
            EXPECT_EQ(w.Talents->Condition, row.condition) << at;
        }
    }
    // The last row cleared the selection, so a node is chosen again. With 9 of 14 points used a
    // point is free, and gold is what is missing.
    w.Talents->NodeSelected.Raise(1, 0, 0);
    w.Talents->LearnWarningPress.Raise();
    EXPECT_EQ(VWarning::Instance()->transform()->Find("Label")->GetComponent<engine::Text>()->text(),
              "Not enough gold.");
    // Enough gold arriving enables the button at once.
    InventoryService::Instance().AddRewardItem(SubclassReward{400, "gold"});
    EXPECT_TRUE(w.Talents->LearnInteractable);
    EXPECT_FALSE(w.Talents->LearnWarning);
}

// Talent points from the server at the ends of int's range: the warning compares them, as the
// selection does, instead of subtracting.
TEST_F(BarrackPresenterTest, TheLearnWarningComparesHostileTalentPoints) {
    constexpr int kIntMax = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // spelled as one negated int literal.
    constexpr int kIntMin = -2147483647 - 1;
    ConnectToDevServer();
    InventoryService::Instance().SubSpendItem("gold", 1400);  // 100 of the 500 a talent costs
    struct Row {
        int pointMax, pointUsed;
        const char* warning;
    };
    // In the first two rows the points used are below the maximum, so a point is free and gold is
    // the obstacle. In the last two they are not, so the level is. Subtracting would overflow: the
    // minimum less 5 lies outside int's range, though the comparison is plain.
    const Row rows[] = {{kIntMax, -1, "Not enough gold."},
                        {5, kIntMin, "Not enough gold."},
                        {kIntMin, 5, "Needs level 15."},
                        {kIntMin, kIntMax, "Needs level 15."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.pointUsed) + " of " + std::to_string(row.pointMax));
        // Starts from the full record and changes the points alone, so every other field stays as
        // the server's data has it.
        SubclassCreaturesTownInfo fairy = CreaturesCacheService::Instance().CreaturesCache.Get("c_fairy");
        fairy.Talent.PointMax = row.pointMax;
        fairy.Talent.PointUsed = row.pointUsed;
        // Stored before the window is built, because the window reads its creatures from the
        // cache.
        CreaturesCacheService::Instance().SetOrAddNewCreature(fairy);
        Show({.Talents = true});
        ASSERT_EQ(w.Presenter->CurrentCreature()->Id, "c_fairy");
        w.Talents->NodeSelected.Raise(1, 0, 0);
        w.Talents->LearnWarningPress.Raise();
        EXPECT_EQ(VWarning::Instance()->transform()->Find("Label")->GetComponent<engine::Text>()->text(),
                  row.warning);
        // Each row builds a window of its own, so the old one is removed and a frame run before
        // the next appears.
        engine::Object::Destroy(w.Root->transform()->parent()->gameObject());  // its canvas
        RunFrames(1);
    }
}

TEST_F(BarrackPresenterTest, ShowingAgainShowsTheCachesCurrentRecordAndAnEquipSparklesThePressedSlot) {
    ConnectToDevServer();
    Show({.Talents = true, .ItemWindow = true});
    Select(2);
    w.Talents->NodeSelected.Raise(0, 0, 0);
    w.Root->SetActive(false);
    // Replaces the wolf's record while the window is hidden, raising its health from 1500 to 1600.
    // Showing the window again must read the cache and keep the wolf selected.
    SubclassCreaturesTownInfo wolf = CreaturesCacheService::Instance().CreaturesCache.Get("c_wolf");
    wolf.BaseHealth = 1600;
    CreaturesCacheService::Instance().SetOrAddNewCreature(wolf);
    w.Root->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(w.Presenter->CurrentCreature()->Id, "c_wolf");
    EXPECT_TRUE(w.Cell(2)->ItemToggle()->IsSelected());
    EXPECT_EQ(Text(SKILLS + "Health"), "1600");

    // An equip in the item window refreshes the creature; closing the window marks the slot.
    w.Slot(3)->Button()->onClick().Invoke();
    RunFrames(2);
    // The equip alone adds no sparkle; it appears only once the item window has closed, so the two
    // steps are checked apart.
    w.ItemWindow()->Equiped.Raise();
    EXPECT_TRUE(w.Presenter->GradeParticles().empty());
    w.ItemWindow()->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([&] { return !w.Presenter->GradeParticles().empty(); }, {2.0}));
    // The presenter has to remember which slot was pressed from the opening of the item window
    // until it closes.
    EXPECT_EQ(w.Presenter->GradeParticles()[0]->transform()->parent(), w.Slot(3)->transform());
    // Switching tabs clears the sparkles.
    w.TalentsTabToggle->SetIsOn(true);
    EXPECT_TRUE(w.Presenter->GradeParticles().empty());
}

TEST_F(BarrackPresenterTest, DestroyingTheWindowLeavesNoStageBehind) {
    ConnectToDevServer();
    Show();
    // Confirms that the stage was created at all, as otherwise its absence at the end would prove
    // nothing.
    ASSERT_NE(GameObject::Find("PetPreview"), nullptr);
    engine::Object::Destroy(w.Root->transform()->parent()->gameObject());
    RunFrames(2);
    EXPECT_EQ(GameObject::Find("PetPreview"), nullptr);
}

TEST_F(BarrackPresenterTest, ACellsBadgeChangesWhenTheBadgeServiceAnnouncesItsCreature) {
    ConnectToDevServer();
    auto news = std::make_shared<FakeNews>();
    w = MakeWindow();
    // The badge source is handed over before the window is activated, so the first showing already
    // uses it.
    w.Presenter->SetNews(news);
    w.Root->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(w.Cell(1)->Notice()->NotificationState(), NotificationState::Nothing);
    // The state is set before the announcement, because the announcement carries only the
    // creature's id and the state is then looked up.
    news->Cells["c_golem"] = NotificationState::New;
    news->News.OnNext("c_golem");
    EXPECT_EQ(w.Cell(1)->Notice()->NotificationState(), NotificationState::New);
    // An announcement for the golem must leave the fairy's cell alone.
    EXPECT_EQ(w.Cell(0)->Notice()->NotificationState(), NotificationState::Nothing);
    w.Root->SetActive(false);
    EXPECT_EQ(news->Seen.back(), "grades c_fairy") << "hiding reports the grades seen";
}

// The parts the deep link and the tutorials find by path below the window, and the item
// window's copy, made when the window first shows.
TEST_F(BarrackPresenterTest, TheWindowHoldsThePartsFoundByPath) {
    // This test loads no creatures, so the parts must exist whether or not there is anything to
    // show in them.
    Show();
    const std::string tree = "Window/Window/Background/Talents/Left/Background/Talents";
    struct Row {
        std::string path;
        bool toggle;
    };
    const Row rows[] = {{"Background", false},
                        {BarrackPresenter::GRADES_TAB_PATH, true},
                        {BarrackPresenter::TALENTS_TAB_PATH, true},
                        {tree, false},
                        {tree + "/TalentsGrid/00/00 (1)", true},
                        {"Craft(Clone)/Window/Left Side/Buttons/Equip Button", false}};
    for (const Row& row : rows) {
        engine::Transform* found = w.Root->transform()->Find(row.path);
        ASSERT_NE(found, nullptr) << row.path;
        // Checks both ways: the tabs and the tree cell must have a toggle, and the other parts
        // must not.
        EXPECT_EQ(found->GetComponent<engine::Toggle>() != nullptr, row.toggle) << row.path;
    }
    EXPECT_EQ(w.Presenter->ItemsCraftWindow(), w.Root->transform()->Find("Craft(Clone)")->gameObject());
    // rows[5] here and rows[2] below point into the table above, so a change to its order changes
    // what is compared. The view's own equip button and the one found by path must be the same
    // object.
    EXPECT_EQ(w.Presenter->ItemsCraftWindow()->GetComponent<ItemsCraft>()->ItemInfoView()->EquipButton(),
              w.Root->transform()->Find(rows[5].path)->GetComponent<engine::Button>());
    EXPECT_FALSE(w.Presenter->ItemsCraftWindow()->activeSelf()) << "shown by a slot's press";
    EXPECT_EQ(w.TalentsTabToggle, w.Root->transform()->Find(rows[2].path)->GetComponent<engine::Toggle>());
}

// The real talents tab: its toggle shows it in place of the grades tab, its tree is filled,
// and a tap on a cell and the learn button reach the barrack; the help button asks for the
// tutorial's splashes.
TEST_F(BarrackPresenterTest, TheTalentsTabShowsItsTreeAndItsTapsReachTheBarrack) {
    ConnectToDevServer();
    int splashes = 0;
    // Replaces the tutorial's action with a counter, so the help button's request can be seen
    // without showing any splashes.
    TutorialSplashes::SetAction([&] { ++splashes; });
    Show();
    engine::Transform* tab = w.Root->transform()->Find("Window/Window/Background/Talents");
    engine::Transform* tree = tab->Find("Left/Background/Talents");
    engine::GameObject* grades = w.Grades.Tab->gameObject();
    EXPECT_FALSE(tab->gameObject()->activeSelf());
    EXPECT_TRUE(grades->activeSelf());
    w.TalentsTabToggle->SetIsOn(true);
    EXPECT_TRUE(tab->gameObject()->activeSelf());
    EXPECT_FALSE(grades->activeSelf());
    EXPECT_EQ(tree->Find("Points")->GetComponent<engine::Text>()->text(), "9/14");

    // The fairy's frost talent sits at x 1, y 0 of the first branch: the grid's second cell.
    engine::Transform* cell = tree->Find("TalentsGrid/00/00 (2)");
    // Switching the cell's toggle is what a tap does. The selection must travel from the cell
    // through the tab to the presenter.
    cell->GetComponent<engine::Toggle>()->SetIsOn(true);
    ASSERT_TRUE(w.Presenter->CurrentNode());
    EXPECT_EQ(w.Presenter->CurrentNode()->Id, "n_frost_1");
    engine::Transform* description = tab->Find("Right");
    EXPECT_TRUE(description->Find("Talent")->gameObject()->activeSelf());
    EXPECT_FALSE(description->Find("Default")->gameObject()->activeSelf());

    const std::size_t before = Batches().size();
    Press([&] {
        // The 1500 gold held covers the price, so this press learns the talent instead of showing
        // the warning.
        description->Find("Talent/Learn Button")->GetComponent<ButtonWarningDisable>()->onClick().Invoke();
    });
    ASSERT_EQ(Batches().size(), before + 1);
    EXPECT_EQ(
        Batches().back(),
        (Strings{
            R"(profile.creatures.creature_upgrade_talent_node {"creature_id":"c_fairy","node_id":"n_frost_1"})",
            R"(profile.creatures.creature_skill_tree {"creatures_id":["c_fairy"]})"}));
    EXPECT_EQ(Count("gold"), 1000);
    ASSERT_EQ(w.Presenter->TalentParticles().size(), 1u);
    // The sparkle sits on the cell found before the batch, so refilling the tree after the answer
    // must reuse its cells and not rebuild them.
    EXPECT_EQ(w.Presenter->TalentParticles()[0]->transform()->parent(), cell->Find("ItemSlot"));

    w.Root->transform()->Find("Window/Help Button")->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_EQ(splashes, 1);
    // Switching back must hide the talents tab as well as show the grades tab.
    w.GradesTabToggle->SetIsOn(true);
    EXPECT_TRUE(grades->activeSelf());
    EXPECT_FALSE(tab->gameObject()->activeSelf());
}

}  // namespace
