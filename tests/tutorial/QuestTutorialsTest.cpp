/*
 * Drives the quest tutorial managers through a town or map scene and checks which splashes they
 * bring up and which stored flags they leave. Play builds the windows, fills the quest cache,
 * optionally opens a window and only then places the managers, so their first check meets a
 * finished scene. Shown reports the splashes by name and destroys them, so each call speaks for
 * the time since the one before. Open and Close stand for the player. A table of rows runs through
 * one parameterized test; the tests after it cover endings, warnings and effects that need more
 * than one window visit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "creatures/TeamManagerTutorial.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "net/api/SubclassBuildings.h"
#include "progress/QuestsCacheService.h"
#include "support/FixturePath.h"
#include "town/BuildingsService.h"
#include "tutorial/QuestConditionManager.h"
#include "tutorial/StepFixture.h"
#include "tutorial/quests/QuestTutorialManagers.h"
#include "tutorial/quests/QuestTutorials.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using Names = std::vector<std::string>;
using Quests = std::vector<std::pair<std::string, bool>>;

// Path of the shop's content below the default canvas. The group items and the two lists hang
// under it, and the highlighted copies are looked for directly below it.
constexpr const char* W = "Windows Container/Shop/Window/Window";

// The town or the map with the windows the managers arm (hidden, as the scenes build them),
// the shipped tutorial content and the six managers.
class QuestTutorialsTest : public tutorial_test::StepTest {
public:
    // Climbs three levels from the bundle fixtures and enters the content folder there:
    // /r/x/y/bundles leads to /r/x/y, /r/x and /r, and so to /r/content. Moving the fixtures to
    // another depth breaks this.
    std::filesystem::path ContentToPack() override {
        return std::filesystem::path(FixturePath("bundles")).parent_path().parent_path().parent_path() /
               "content";
    }
    // Flags that should count at the managers' start must be raised before this call. The order
    // inside matters too: windows, then quests, then the window open at the start, then the
    // managers.
    void Play(const std::string& sceneName, const Quests& missions, const Quests& daily,
              const char* openAtStart) {
        engine::Scene scene = engine::SceneManager::CreateScene(sceneName);
        engine::SceneManager::SetActiveScene(scene);
        // The fixture made the canvas and the input module before this scene existed, so they are
        // moved into it and the managers placed there share one scene with the windows.
        for (GameObject* root : {canvas->gameObject(), module->gameObject()})
            engine::SceneManager::MoveGameObjectToScene(root, scene);
        // At makes the windows that are missing, without any animation. Close calls the animation
        // component directly, so a window must be in this list before a test may close it.
        for (const char* window : {"Windows Container/Shop", "Windows Container/Quests Window",
                                   "Windows Container/Barrack", "Windows Container/Mission Window"}) {
            engine::Transform* t = At(window);
            auto* animation = t->gameObject()->AddComponent<VWindowAnimation>();
            // Some tests open and close the same window twice, so the object and its component
            // have to survive the first close.
            animation->IsDestroyed = false;
            t->gameObject()->SetActive(false);
        }
        // The category steps copy these two group items as their highlight. Each gets a sprite,
        // because the backdrop of such a step is made from the item's image and an item without
        // one would get none.
        for (const char* group :
             {"/ScrollGroups/View/Content/GroupItem", "/ScrollGroups/View/Content/GroupItem (1)"})
            Control(std::string(W) + group, engine::Rect(100, 700, 200, 120))
                ->SetSprite(engine::Sprite::Create("group", engine::Vector2(200, 120)));
        // At makes its objects active, so both lists have to be hidden by hand.
        At(std::string(W) + "/Scroll/View/Contents/ContentPets")->gameObject()->SetActive(false);
        At(std::string(W) + "/Scroll/View/Contents/ContentChests")->gameObject()->SetActive(false);
        // Only the id and the completion are filled in; the other fields keep their defaults.
        std::vector<SubclassMissionQuest> m;
        for (const auto& [id, done] : missions) {
            m.emplace_back();
            m.back().Qid = id;
            m.back().IsCompleted = done;
        }
        std::vector<SubclassDailyQuest> d;
        for (const auto& [id, done] : daily) {
            d.emplace_back();
            d.back().Qid = id;
            d.back().IsCompleted = done;
        }
        // Cached before the managers are placed, so that their first check already sees these
        // quests. A later change goes through the same call, as the bought creature's test does.
        QuestsCacheService::Instance().UpdateQuests(m, d, std::vector<SubclassDailyOrder>{});
        // Null leaves the windows closed. A window opened here is already up when the managers
        // start, which is a different case from one opened by the act of a row.
        if (openAtStart) Open(openAtStart);
        managers = QuestTutorials::Place(scene);
        RunFrames(2);
    }
    // The splashes brought up since the last look, dismissed again.
    Names Shown() {
        // Settling first gives splashes still on their way the chance to appear, so an empty
        // result means that none came.
        Settle();
        Names names;
        for (VSplash* splash : Splashes()) {
            std::string name = splash->gameObject()->name();
            // An instantiated splash carries a suffix: "quest_open_map(Clone)" is reported as
            // "quest_open_map".
            if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
            names.push_back(name);
        }
        // Sorted, so the order of appearance does not matter; expected lists with more than one
        // name must be written alphabetically.
        std::sort(names.begin(), names.end());
        // Without this the next call would report the same splashes again. The frames let the
        // destruction take effect before the test goes on.
        for (VSplash* splash : Splashes()) engine::Object::Destroy(splash->gameObject());
        RunFrames(2);
        return names;
    }
    // Opened as the town opens its windows: through the window manager.
    void Open(const std::string& window) {
        WindowsService::Instance().ShowWindow(At(window)->gameObject(), WindowsService::ZERO_LEVEL);
        RunFrames(3);
    }
    // Closes through the window's own animation, then runs two seconds so that the closing ends
    // and the managers have reacted before the next check.
    void Close(const std::string& window) {
        At(window)->gameObject()->GetComponent<VWindowAnimation>()->CloseHandle();
        RunFor({2.0});
    }
    // For the progress flags, which are stored as booleans and read back with ReadFlag.
    static void Raise(const std::string& flag) {
        DataStorageService::Instance().Set<bool>(flag, true, false);
    }
    // For the flags that tell a set was shown: these are stored as the integer 1, not as a
    // boolean, so Raise does not fit them.
    static void RaiseShown(const std::string& flag) {
        DataStorageService::Instance().Set<int>(flag, 1, false);
    }
    // Tells whether a manager of this type is still in the scene. A finished manager removes
    // itself, so false here means its tutorial has ended or was never placed.
    template <class Manager>
    static bool Alive() {
        return engine::Object::FindObjectOfType<Manager>() != nullptr;
    }

    GameObject* managers = nullptr;
};

// One case of LeadsThroughItsStep. The fields follow the order in which the test uses them: the
// state before, the start, the act of the player and the state after.
struct Row {
    // Also the source of the test's name, so two rows must still differ once spaces and
    // punctuation are dropped.
    const char* what;
    const char* scene;
    Quests missions;
    Quests daily;
    // Raised as booleans before the scene is built, to start in the middle of a tutorial.
    Names flagsBefore;
    // Open before the managers start.
    const char* openAtStart;
    Names shown;  // by the checks at the scene's start
    // Runs after the splashes of the start were checked and dismissed, so what it brings up is
    // judged alone.
    std::function<void(QuestTutorialsTest&)> act;
    // Null skips this check.
    const char* highlighted;  // below the default canvas, while the splash of the act shows
    Names shownByAct;
    Names flagsAfter;
    // Guards against a step that runs ahead: these belong to later steps or to the end of the
    // tutorial.
    Names flagsStillFalse;
};

std::vector<Row> Rows() {
    using S = StartBattleTutorialManager;
    using Q = QuestsTutorialManager;
    using L = LearnTalentTutorialManager;
    using B = BuyPetTutorialManager;
    using D = DailyQuestTutorialManager;
    using O = OpenChestTutorialManager;
    // For rows that only check the start; the second look must then find no splash.
    const auto none = [](QuestTutorialsTest&) {};
    // Several rows come in pairs that differ in one condition. With the barrack open at the start
    // two splashes show; with it closed only "quest_open_map" does, and opening the barrack later
    // brings none, though both flags stand at the end.
    return {
        {"start battle, town with the barrack open",
         "Town",
         {{S::QUEST, false}},
         {},
         {},
         "Windows Container/Barrack",
         {"quest_close_barrack", "quest_open_map"},
         none,
         nullptr,
         {},
         {S::ON_TOWN_CLOSE_BARRACK, S::ON_TOWN_OPEN_MAP},
         {S::COMPLETED}},
        {"start battle, town with the barrack closed",
         "Town",
         {{S::QUEST, false}},
         {},
         {},
         nullptr,
         {"quest_open_map"},
         [](QuestTutorialsTest& t) { t.Open("Windows Container/Barrack"); },
         nullptr,
         {},
         {S::ON_TOWN_CLOSE_BARRACK, S::ON_TOWN_OPEN_MAP},
         {S::COMPLETED}},
        {"start battle, map",
         "Map",
         {{S::QUEST, false}},
         {},
         {},
         nullptr,
         {"quest_open_marker"},
         [](QuestTutorialsTest& t) { t.Open("Windows Container/Mission Window"); },
         nullptr,
         {"quest_start_battle"},
         {S::ON_MAP_OPEN_MARKER},
         {S::COMPLETED}},
        {"start battle, quest done",
         "Town",
         {{S::QUEST, true}},
         {},
         {},
         nullptr,
         {},
         none,
         nullptr,
         {},
         {S::COMPLETED},
         {S::ON_TOWN_OPEN_MAP}},
        {"quests, the quests window closed after its set",
         "Town",
         {{Q::QUEST, false}},
         {},
         {},
         nullptr,
         {},
         [](QuestTutorialsTest& t) {
             // Marks the set as shown before the window closes. The next row leaves this out, and
             // there the same close brings no splash and leaves the flag down.
             QuestTutorialsTest::RaiseShown(Q::QUESTS_SHOWN);
             t.Open("Windows Container/Quests Window");
             t.Close("Windows Container/Quests Window");
         },
         nullptr,
         {"quest_open_barrack"},
         {Q::ON_TOWN_GO_TO_BARRACK},
         {Q::COMPLETED}},
        {"quests, the quests window closed before its set showed",
         "Town",
         {{Q::QUEST, false}},
         {},
         {},
         nullptr,
         {},
         [](QuestTutorialsTest& t) {
             // Same visit as in the row above but without the shown flag, so closing the window
             // must not count as having finished the set.
             t.Open("Windows Container/Quests Window");
             t.Close("Windows Container/Quests Window");
         },
         nullptr,
         {},
         {},
         {Q::ON_TOWN_GO_TO_BARRACK}},
        {"learn talent, map",
         "Map",
         {{L::QUEST, false}},
         {},
         {},
         nullptr,
         {"quest_open_town"},
         none,
         nullptr,
         {},
         {L::ON_MAP_GO_TO_TOWN},
         {L::ON_TOWN_GO_TO_BARRACK}},
        {"learn talent, back on the map after learning",
         "Map",
         {},
         {},
         {L::ON_TOWN_CLOSE_BARRACK},
         nullptr,
         {"quest_open_marker"},
         [](QuestTutorialsTest& t) { t.Open("Windows Container/Mission Window"); },
         nullptr,
         {"quest_start_battle"},
         {L::ON_MAP_START_BATTLE},
         {L::COMPLETED}},
        {"learn talent done before the map steps",
         "Town",
         {{L::QUEST, true}},
         {},
         {},
         nullptr,
         {},
         none,
         nullptr,
         {},
         {},
         {L::COMPLETED}},
        {"buy pet, town",
         "Town",
         {{B::QUEST, false}},
         {},
         {},
         nullptr,
         {"quest_open_shop"},
         [](QuestTutorialsTest& t) { t.Open("Windows Container/Shop"); },
         "Windows Container/Shop/Window/Window/PetsCategoryTutor",
         {"quest_open_pets"},
         {B::ON_TOWN_GO_TO_SHOP},
         {B::COMPLETED}},
        {"buy pet, map",
         "Map",
         {{B::QUEST, false}},
         {},
         {},
         nullptr,
         {"quest_open_town"},
         none,
         nullptr,
         {},
         {B::ON_MAP_GO_TO_TOWN},
         {B::ON_TOWN_GO_TO_SHOP}},
        {"daily quests, map",
         "Map",
         {{D::QUEST, false}},
         {{D::DAILY_QUEST, false}},
         {},
         nullptr,
         {"quest_open_town"},
         none,
         nullptr,
         {},
         {D::ON_MAP_GO_TO_TOWN},
         {D::ON_TOWN_GO_TO_TOWNHALL}},
        {"daily quests, town",
         "Town",
         {{D::QUEST, false}},
         {{D::DAILY_QUEST, false}},
         {},
         nullptr,
         {"quest_open_town_hall"},
         none,
         nullptr,
         {},
         {D::ON_TOWN_GO_TO_TOWNHALL},
         {D::COMPLETED}},
        {"open chest, town, the shop opened",
         "Town",
         {{O::QUEST, false}},
         {},
         {},
         nullptr,
         {"quest_open_shop"},
         [](QuestTutorialsTest& t) { t.Open("Windows Container/Shop"); },
         "Windows Container/Shop/Window/Window/ChestsCategoryTutor",
         {"quest_open_chests"},
         {},
         {O::COMPLETED}},
        {"open chest, town, the shop closed",
         "Town",
         {{O::QUEST, false}},
         {},
         {},
         nullptr,
         {"quest_open_shop"},
         [](QuestTutorialsTest& t) {
             // Nothing is dismissed between the two calls, so the splash brought up by the opening
             // is still there to be reported. The close is what completes the tutorial: in the row
             // above the shop stays open and COMPLETED stays false.
             t.Open("Windows Container/Shop");
             t.Close("Windows Container/Shop");
         },
         nullptr,
         {"quest_open_chests"},
         {O::COMPLETED},
         {}},
        {"open chest, map",
         "Map",
         {{O::QUEST, false}},
         {},
         {},
         nullptr,
         {"quest_open_town"},
         none,
         nullptr,
         {},
         {O::ON_MAP_GO_TO_TOWN},
         {O::COMPLETED}},
    };
}

// Kept apart from the plain fixture, so that the tests written with TEST_F run once and not for
// each row.
class QuestTutorialRows : public QuestTutorialsTest, public ::testing::WithParamInterface<Row> {};

// Each quest-driven step: the flags before, the quests and the scene; what shows at the
// scene's start; the window the player opens, the control its splash highlights and what it
// shows; the flags after.
TEST_P(QuestTutorialRows, LeadsThroughItsStep) {
    const Row& row = GetParam();
    // Has to come before Play, since the managers look at the flags when they start.
    for (const std::string& flag : row.flagsBefore) Raise(flag);
    Play(row.scene, row.missions, row.daily, row.openAtStart);
    EXPECT_EQ(Shown(), row.shown);
    row.act(*this);
    // Looked up while the splash still stands, because Shown destroys it and the highlight goes
    // with it. Find is used rather than At, which would make the missing object and let the check
    // pass.
    if (row.highlighted) {
        Settle();
        EXPECT_NE(canvas->Find(row.highlighted), nullptr);
    }
    EXPECT_EQ(Shown(), row.shownByAct);
    // Read last, after the frames run by the second Shown, so flags set on a splash's appearance
    // or a window's close have arrived.
    for (const std::string& flag : row.flagsAfter) EXPECT_TRUE(QuestTutorialManager::ReadFlag(flag)) << flag;
    for (const std::string& flag : row.flagsStillFalse)
        EXPECT_FALSE(QuestTutorialManager::ReadFlag(flag)) << flag;
}

// A manager whose tutorial is over removes only itself: the others go on.
TEST_F(QuestTutorialsTest, AManagerThatEndsLeavesTheOthers) {
    // The learn talent quest is left out of the list on purpose: a quest that is absent does not
    // count as done, so its manager has to stay.
    Play("Town", {{DailyQuestTutorialManager::QUEST, true}, {OpenChestTutorialManager::QUEST, false}}, {},
         nullptr);
    EXPECT_EQ(Shown(), Names{"quest_open_shop"});
    EXPECT_FALSE(Alive<DailyQuestTutorialManager>());
    EXPECT_TRUE(QuestTutorialManager::ReadFlag(DailyQuestTutorialManager::COMPLETED));
    EXPECT_TRUE(Alive<OpenChestTutorialManager>());
    EXPECT_TRUE(Alive<LearnTalentTutorialManager>());
}

// Test names may hold only letters, digits and underscores, so other characters are dropped:
// "start battle, map" becomes "startbattlemap".
INSTANTIATE_TEST_SUITE_P(Steps, QuestTutorialRows, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace

namespace {

// The quest tutorials let the team selection find its quest-conditioned container, hidden
// ones included.
TEST_F(QuestTutorialsTest, TheTeamSelectionFindsItsQuestConditionedContainerOnceInstalled) {
    // The container sits on an inactive object and is itself disabled, so a search limited to
    // active objects would miss it.
    GameObject* window = SceneUi::Ui("Team Manager", canvas);
    auto* team = window->AddComponent<TeamManagerTutorial>();
    GameObject* part = SceneUi::Ui("Hint", window->transform());
    part->SetActive(false);
    auto* container = part->AddComponent<QuestConditionManager>();
    container->SetEnabled(false);
    // Called once before the installation to show that the team selection alone changes nothing;
    // swapping these steps would make the first expectation fail.
    team->EnableQuestConditionManager();
    EXPECT_FALSE(container->enabled()) << "nothing installed yet";
    QuestTutorials::Install();
    team->EnableQuestConditionManager();
    EXPECT_TRUE(container->enabled());
}

// Closing the quests window after its set showed unlocks the barrack on the client, once; the
// town reads the flag at its later starts.
TEST_F(QuestTutorialsTest, TheQuestsTutorialUnlocksTheBarrackOnce) {
    // The building is given a lock description, and the assertion below makes sure it really
    // starts locked. Otherwise finding it unlocked later would prove nothing.
    SubclassBuildings barrack;
    barrack.Id = BuildingsService::BARRACK_ID;
    barrack.Locked.Description.emplace_back();
    BuildingsService::Instance().SetupBuildings({barrack});
    ASSERT_TRUE(
        (*BuildingsService::Instance().Buildings().Find(BuildingsService::BARRACK_ID))->IsLocked.Value());
    RaiseShown(QuestsTutorialManager::QUESTS_SHOWN);
    Play("Town", {{QuestsTutorialManager::QUEST, false}}, {}, nullptr);
    // The second visit checks the "once": no splash comes again, while the building stays unlocked
    // and the flag stays raised.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        Open("Windows Container/Quests Window");
        Close("Windows Container/Quests Window");
        EXPECT_EQ(Shown(), time == 0 ? Names{"quest_open_barrack"} : Names{});
        EXPECT_FALSE(
            (*BuildingsService::Instance().Buildings().Find(BuildingsService::BARRACK_ID))->IsLocked.Value());
        EXPECT_TRUE(DataStorageService::Instance().Get<bool>(QuestsTutorialManager::ON_TOWN_GO_TO_BARRACK,
                                                             false, false));
    }
}

// A creature bought in a shop that was never armed: said in a warning, the tutorial not ended.
TEST_F(QuestTutorialsTest, ABoughtCreatureWithoutAnArmedShopSaysSo) {
    // The quest is already done at the managers' first check and the shop was never opened, so
    // there is nothing to close. In the next test the quest ends only after the start, and there
    // the tutorial completes.
    Play("Town", {{BuyPetTutorialManager::QUEST, true}}, {}, nullptr);
    EXPECT_EQ(Host().CountLog(BuyPetTutorialManager::NO_PETS_CONTAINER_WARNING, engine::LogType::Warning), 1);
    EXPECT_FALSE(QuestTutorialManager::ReadFlag(BuyPetTutorialManager::COMPLETED));
    EXPECT_TRUE(Alive<BuyPetTutorialManager>());
}

// The creature bought: the shop's groups get their closing splash, and the shop's close leads
// to the town hall, once; the manager goes at the next change of the quests.
TEST_F(QuestTutorialsTest, TheBoughtCreatureClosesTheShopsStepsAndPointsAtTheTownHall) {
    // Starts with the quest open, so that the manager prepares the shop before the creature is
    // bought.
    Play("Town", {{BuyPetTutorialManager::QUEST, false}}, {}, nullptr);
    EXPECT_EQ(Shown(), Names{"quest_open_shop"});
    std::vector<SubclassMissionQuest> done(1);
    done[0].Qid = BuyPetTutorialManager::QUEST;
    done[0].IsCompleted = true;
    // Plays the purchase: only the mission quests are handed over, with the same quest now
    // completed.
    QuestsCacheService::Instance().UpdateQuests(done, std::nullopt, std::nullopt);
    RunFrames(2);
    // The flag is raised by the change of the quests alone, before the shop is opened.
    EXPECT_TRUE(QuestTutorialManager::ReadFlag(BuyPetTutorialManager::COMPLETED));
    Open("Windows Container/Shop");
    EXPECT_EQ(Shown(), Names{"quest_close_shop"});
    Close("Windows Container/Shop");
    EXPECT_EQ(Shown(), Names{"quest_open_town_hall"});
    EXPECT_TRUE(QuestTutorialManager::ReadFlag(BuyPetTutorialManager::ON_TOWN_GO_TO_TOWN_HALL));
    // Though COMPLETED is already set, the manager had to stay to handle the shop's close.
    EXPECT_TRUE(Alive<BuyPetTutorialManager>());
    // The same list again: the update itself sets off the check that removes the manager, not a
    // difference in its content.
    QuestsCacheService::Instance().UpdateQuests(done, std::nullopt, std::nullopt);
    RunFrames(1);
    EXPECT_FALSE(Alive<BuyPetTutorialManager>()) << "removed at the check after";
    // With the manager gone, another visit to the shop must bring neither the closing splash nor
    // the one for the town hall.
    Open("Windows Container/Shop");
    Close("Windows Container/Shop");
    EXPECT_EQ(Shown(), Names{});
}

}  // namespace

namespace {

// A shipped step whose control is missing from the scene ends with a warning: its splash goes,
// and the shop stays usable.
TEST_F(QuestTutorialsTest, AShippedStepWhoseControlIsMissingEndsItsSplash) {
    Play("Town", {{OpenChestTutorialManager::QUEST, false}}, {}, nullptr);
    EXPECT_EQ(Shown(), Names{"quest_open_shop"});
    // Taken away after Play built it and before the shop opens, so the step starts and then fails
    // to find its control.
    engine::Object::Destroy(At(std::string(W) + "/ScrollGroups/View/Content/GroupItem (1)")->gameObject());
    // Limits the count below to what opening the shop logs.
    Host().ClearLog();
    Open("Windows Container/Shop");
    Settle();
    EXPECT_EQ(Host().CountLog("[Tutorial] ChestsCategoryTutorial: not found Canvas/Windows "
                              "Container/Shop/Window/Window/ScrollGroups/View/Content/GroupItem (1)",
                              engine::LogType::Warning),
              1)
        << Host().LogText();
    // The splash has to end by itself here, as no tap and no call of Shown removes it.
    EXPECT_TRUE(Splashes().empty());
    // Find returns null for a missing child, while At would make it.
    EXPECT_EQ(At(W)->Find("ChestsCategoryTutor"), nullptr);
    EXPECT_TRUE(At("Windows Container/Shop")->gameObject()->activeInHierarchy());
}

}  // namespace
