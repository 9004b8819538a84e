/*
 * Drives the team-editing window through a real UI hierarchy and checks which creatures end up in
 * its slots, its list, the cache of saved teams and the close callback. SetUp puts a template
 * window on a canvas and fills the shared creatures cache; Open copies the template, configures
 * the copy for a mission or for the free team, activates it and runs frames. The press helpers
 * then act as the player, while the reading helpers look at the window or its view. Saved teams go
 * into CreaturesCacheService before Open, because the slots are expected to be filled by the time
 * it returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/text/LocalizationService.h"
#include "creatures/CTeamManager.h"
#include "creatures/TeamManagerContent.h"
#include "creatures/TeamManagerTutorial.h"
#include "creatures/VPetItem.h"
#include "creatures/VPreviewSelectedPet.h"
#include "creatures/VTeamManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/api/SubclassTranslation.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/windows/FullscreenCreator.h"

namespace {

using engine::GameObject;

// The level and the evolution given here come back as a slot's GradeLevel and EvolutionLevel once
// the creature is placed: Creature("c_golem", 2, 5) is expected as grade 2, evolution 5.
SubclassCreaturesTownInfo Creature(const std::string& id, int level, int evolution) {
    SubclassCreaturesTownInfo creature;
    creature.Id = id;
    creature.Level = level;
    creature.Evolution.Level = evolution;
    return creature;
}

// The last two arguments run in the opposite order to those of Creature: Slot(id, true, false, 1,
// 4) means evolution 1 and grade 4, while Creature(id, 1, 4) means level 1 and evolution 4.
SubclassTeam Slot(const std::string& creature, bool my, bool locked, int evolution = 0, int grade = 0) {
    SubclassTeam slot;
    slot.CreatureId = creature;
    slot.My = my;
    slot.Locked = locked;
    slot.EvolutionLevel = evolution;
    slot.GradeLevel = grade;
    return slot;
}

// The default map 3 and marker 7 are what produce the key "p3m7" and what Saved rebuilds to read a
// mission's team back, so the three have to change together.
SubclassMissions Mission(std::vector<SubclassTeam> team, int map = 3, int marker = 7) {
    SubclassMissions mission;
    mission.MapId = map;
    mission.MarkerId = marker;
    mission.Team = std::move(team);
    return mission;
}

// A stand-in for the tutorials' quest-conditioned container.
class FakeTutorialContainer : public engine::MonoBehaviour {};

// The team window as its callers open it: a copy of the content's template over the
// canvas, set up while inactive, then shown; the player's creatures are c_fairy, c_golem
// and c_wolf unless a test says otherwise.
class TeamManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{VTeamManager::FILL_TEAM_WARNING, "Fill the team."}};
        LocalizationService::Instance().SetTranslation(translation);
        // Records the requested names in order instead of playing them, so a test can compare a
        // whole sequence. Tests that count sounds clear the list just before the presses they
        // measure.
        InterfaceSound::SetPlayer([this](const std::string& name) { sounds.push_back(name); });
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>();
        canvas = canvasObject->transform();
        toastLabel = test_support::MakeWarningToast(canvas);
        // The template stays on the canvas beside the windows copied from it. Whatever a test adds
        // under it before calling Open is expected to turn up in the copy, which is how the
        // tutorial test plants its container.
        windowTemplate = TeamManagerContent::Build(canvas);
        Own({Creature("c_fairy", 1, 2), Creature("c_golem", 2, 5), Creature("c_wolf", 4, 1)});
    }

    // Clearing first makes the argument the player's whole collection. Without it the three
    // creatures from SetUp could remain next to a test's own, and the row with no creatures in the
    // cell-count test could not be set up.
    static void Own(const std::vector<SubclassCreaturesTownInfo>& creatures) {
        CreaturesCacheService::Instance().ClearCache();
        CreaturesCacheService::Instance().SetOrAddNewCreatures(creatures);
    }

    // Opens a window for the mission, or the free team without one.
    CTeamManager* Open(const std::optional<SubclassMissions>& mission) {
        window = FullscreenCreator::Create(windowTemplate, canvas);
        windowRef = window;
        window->CloseCallback = [this](bool cancelled) { closes.push_back(cancelled); };
        if (mission)
            window->Setup(*mission);
        else
            window->SetupPvp();
        window->gameObject()->SetActive(true);
        RunFrames(2);
        return window;
    }
    VTeamManager* View() const { return window->View(); }
    // Slots without a creature yield an empty string rather than being left out, so comparing the
    // result checks positions as well as contents.
    std::vector<std::string> SlotIds() const {
        std::vector<std::string> ids;
        for (const SubclassTeam& slot : window->TemporaryTeamSlots()) ids.push_back(slot.CreatureId);
        return ids;
    }
    // The order matters here: the tests take entry i of this list to be the creature shown by
    // Cell(i).
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        for (const auto& [id, creature] : window->AvaliableCreatures()) ids.push_back(id);
        return ids;
    }
    ListItemToggle* Cell(int i) const {
        return View()->CreaturesView().at(static_cast<std::size_t>(i))->ItemToggle();
    }
    // The player's press on a creature cell.
    void PressCell(int i) {
        // Changing the toggle's value, rather than calling a handler, sends the press along the
        // window's own subscription. The same call selects or takes out depending on the current
        // state, and the window may flip the toggle back before this returns.
        engine::Toggle* toggle = Cell(i)->Toggle();
        toggle->SetIsOn(!toggle->isOn());
        RunFrames(1);
    }
    void PressSlot(int i) {
        View()->SlotPreviews().at(static_cast<std::size_t>(i))->Button()->onClick().Invoke();
        RunFrames(1);
    }
    // Reads the appearance alone. It is separate from whether a press arrives: PressSave invokes
    // the click event however the button looks, which is how the warning for an unfilled team is
    // reached.
    bool LooksSavable() const { return View()->InBattleButton()->InteractableVisually(); }
    void PressSave() {
        View()->InBattleButton()->Button()->onClick().Invoke();
        RunFrames(1);
    }
    // The cache is read by mission, not by key, so for a mission the key is checked through
    // TeamKey and the team is then fetched with an equal map and marker. The free team has its own
    // getter and returns before any of that.
    static std::vector<std::string> Saved(const std::string& key) {
        SubclassMissions mission;
        if (key == CreaturesCacheService::PVP_TEAM_KEY) return CreaturesCacheService::GetPvpTeamCache();
        mission.MapId = 3;
        mission.MarkerId = 7;
        EXPECT_EQ(CreaturesCacheService::TeamKey(&mission), key);
        return CreaturesCacheService::GetPvETeamCache(&mission);
    }

    engine::Transform* canvas = nullptr;
    engine::Text* toastLabel = nullptr;
    CTeamManager* windowTemplate = nullptr;
    CTeamManager* window = nullptr;
    // Tells whether the window still exists after a close. The raw pointer beside it cannot answer
    // that and must not be used again until Open has assigned a new window.
    engine::Ref<CTeamManager> windowRef;
    std::vector<std::string> sounds;
    // One entry for each reported close, true for a cancel and false for a save. Comparing the
    // whole vector therefore also catches a close that is reported twice.
    std::vector<bool> closes;
};

using Ids = std::vector<std::string>;

// Each row opens a mission with a single slot, so the save button, the list and the preview depend
// on that one rule.
TEST_F(TeamManagerTest, EachRuleSlotIsFixedLockedOrOpenAndOnlyOpenSlotsTakeTheSavedCreature) {
    struct Row {
        const char* name;
        SubclassTeam rule;
        std::string saved;
        std::string creature;  // in the edited slot
        // This can differ from the rule's flag. The preset row has My set together with a
        // creature, and its edited slot ends with My false, which is what stops the player from
        // changing it; the locked row marked as the player's keeps true.
        bool my;               // the slot is the player's to change
        // The preset c_wolf disappears from the list because the mission already uses that owned
        // creature. A creature placed in an open slot, such as c_golem in the first row, stays
        // listed.
        Ids listed;
        // Emptiness counts against the team just in open slots. A locked slot, or one that is not
        // the player's, leaves the button enabled even with no creature in it.
        bool full;          // the save button looks enabled
        bool label;         // the slot's label is shown
        bool previewShown;  // the slot preview's object is active
    };
    const Ids all{"c_fairy", "c_golem", "c_wolf"};
    const Row rows[] = {
        {"open, saved and owned", Slot("", true, false), "c_golem", "c_golem", true, all, true, false, true},
        {"open, saved but no longer owned", Slot("", true, false), "c_gone", "", true, all, false, false,
         true},
        {"open, nothing saved", Slot("", true, false), "", "", true, all, false, false, true},
        {"preset",
         Slot("c_wolf", true, false, 1, 4),
         "c_golem",
         "c_wolf",
         false,
         {"c_fairy", "c_golem"},
         true,
         true,
         true},
        {"locked", Slot("", false, true), "c_golem", "", false, all, true, true, false},
        {"locked, marked the player's", Slot("", true, true), "c_golem", "", true, all, true, true, false},
        {"mission creature", Slot("c_boar", false, false), "c_golem", "c_boar", false, all, true, true, true},
        {"not the player's, no creature", Slot("", false, false), "c_golem", "", false, all, true, false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SubclassMissions mission = Mission({row.rule});
        // c_golem is saved even for the slots the player cannot fill, so those rows prove that the
        // saved entry gives way to the rule.
        CreaturesCacheService::SaveTeamCache(&mission, {row.saved});
        Open(mission);
        ASSERT_EQ(window->TemporaryTeamSlots().Count(), 1);
        const SubclassTeam& slot = window->TemporaryTeamSlots()[0];
        EXPECT_EQ(slot.CreatureId, row.creature);
        EXPECT_EQ(slot.My, row.my);
        EXPECT_EQ(slot.Locked, row.rule.Locked);
        EXPECT_EQ(Listed(), row.listed);
        EXPECT_EQ(LooksSavable(), row.full);
        VPreviewSelectedPet* preview = View()->SlotPreviews().at(0);
        EXPECT_EQ(preview->SlotName()->gameObject()->activeSelf(), row.label);
        EXPECT_EQ(preview->gameObject()->activeSelf(), row.previewShown);
        EXPECT_EQ(preview->PetPreview()->RequestedPet(), row.creature);
        EXPECT_EQ(mission.Team[0].CreatureId, row.rule.CreatureId) << "the rule is never changed";
        // The rule in this row carries 0 for both levels, so 5 and 2 can come just from the owned
        // c_golem, not from the rule or from the saved id.
        if (row.creature == "c_golem") {
            EXPECT_EQ(slot.EvolutionLevel, 5) << "the owned creature's levels";
            EXPECT_EQ(slot.GradeLevel, 2);
        }
        // This condition picks the preset row. No earlier row presses anything, so the empty sound
        // list also shows that opening the windows up to here was silent.
        if (row.rule.My && !row.rule.CreatureId.empty()) {
            EXPECT_EQ(slot.GradeLevel, 4) << "the preset's own levels";
            PressSlot(0);
            EXPECT_EQ(SlotIds(), Ids{"c_wolf"}) << "pressing a preset does nothing";
            EXPECT_TRUE(sounds.empty());
        }
        engine::Object::Destroy(window->gameObject());
        RunFrames(1);
    }
}

TEST_F(TeamManagerTest, TheFreeTeamStartsFromTheSavedPvpTeamInSlotOrderOwnedCreaturesOnceEach) {
    struct Row {
        const char* name;
        Ids saved;
        Ids slots;
        bool full;
    };
    // Saved entries keep their position and gaps are not closed up. With c_wolf saved twice, the
    // first keeps slot 0, the second leaves slot 1 empty and c_golem stays in slot 2. In the row
    // of four, c_fairy at index 3 is dropped instead of moving into the gap at index 1.
    const Row rows[] = {
        {"three owned", {"c_wolf", "c_fairy", "c_golem"}, {"c_wolf", "c_fairy", "c_golem"}, true},
        {"one no longer owned", {"c_wolf", "c_gone", "c_golem"}, {"c_wolf", "", "c_golem"}, false},
        {"one twice", {"c_wolf", "c_wolf", "c_golem"}, {"c_wolf", "", "c_golem"}, false},
        {"more than three", {"c_wolf", "", "c_golem", "c_fairy"}, {"c_wolf", "", "c_golem"}, false},
        {"nothing saved", {}, {"", "", ""}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A null mission addresses the free team, the one SetupPvp starts from.
        CreaturesCacheService::SaveTeamCache(nullptr, row.saved);
        Open(std::nullopt);
        EXPECT_FALSE(window->Mission());
        EXPECT_EQ(SlotIds(), row.slots);
        EXPECT_EQ(LooksSavable(), row.full) << "at once";
        for (int i = 0; i < 3; ++i) {
            const std::string& id = row.slots[static_cast<std::size_t>(i)];
            // Here i counts cells, not slots, so selection is looked up by creature. For the slots
            // c_wolf, empty, c_golem, cell 0 (c_fairy) must be off while cells 1 and 2 are on; the
            // empty id matches no listed creature.
            EXPECT_EQ(Cell(i)->IsSelected(),
                      std::find(row.slots.begin(), row.slots.end(), Listed()[static_cast<std::size_t>(i)]) !=
                          row.slots.end());
            VPreviewSelectedPet* preview = View()->SlotPreviews().at(static_cast<std::size_t>(i));
            EXPECT_EQ(preview->PetPreview()->RequestedPet(), id);
            // Slot 2, for example, expects (10, -10, 0). The check runs for empty slots too, so
            // the root must exist before a pet is requested for it.
            EXPECT_EQ(preview->PetPreview()->ExistingRootViewPet()->position(),
                      engine::Vector3(5.0f * static_cast<float>(i), -10.0f, 0.0f))
                << "each slot's stage apart";
        }
        engine::Object::Destroy(window->gameObject());
        RunFrames(1);
    }
}

TEST_F(TeamManagerTest, TheListShowsAtLeastEightCellsTheEmptyOnesBareAndOff) {
    struct Row {
        int owned;
        int cells;
    };
    // The rows lie below, above and at the bottom of the range, and the expected count is the
    // larger of eight and the number owned.
    for (const Row row : {Row{3, 8}, Row{12, 12}, Row{0, 8}}) {
        SCOPED_TRACE(row.owned);
        std::vector<SubclassCreaturesTownInfo> creatures;
        // Level i + 1 gives each cell its own text, so the level check below also fixes the order.
        // With twelve creatures an alphabetical list would put c_10 in cell 2 showing 11, where 3
        // is expected.
        for (int i = 0; i < row.owned; ++i)
            creatures.push_back(Creature("c_" + std::to_string(i), i + 1, i % 3));
        Own(creatures);
        Open(std::nullopt);
        const std::vector<CreatureListItemToggle*> cells = View()->CreaturesView();
        ASSERT_EQ(static_cast<int>(cells.size()), row.cells);
        for (int i = 0; i < row.cells; ++i) {
            CreatureListItemToggle* cell = cells[static_cast<std::size_t>(i)];
            // Creatures fill the cells from the front. The padding cells after them keep their own
            // object active, so the grid holds its size, while their contents are hidden and their
            // toggles refuse input.
            const bool creature = i < row.owned;
            EXPECT_TRUE(cell->gameObject()->activeSelf());
            EXPECT_EQ(cell->ItemToggle()->IsInteractable(), creature) << i;
            EXPECT_EQ(cell->ItemSlot()->BorderImage()->gameObject()->activeSelf(), creature) << i;
            EXPECT_EQ(cell->ItemSlot()->IconImage()->gameObject()->activeSelf(), creature) << i;
            EXPECT_EQ(cell->LevelText()->gameObject()->activeSelf(), creature) << i;
            EXPECT_EQ(cell->EvolutionLevelContainer()->gameObject()->activeSelf(), creature) << i;
            EXPECT_FALSE(cell->ItemToggle()->IsSelected());
            if (creature) {
                EXPECT_EQ(cell->LevelText()->text(), std::to_string(i + 1));
            }
        }
        engine::Object::Destroy(window->gameObject());
        RunFrames(1);
    }
}

TEST_F(TeamManagerTest, PressesFillTheFirstFreeSlotTakeOutAndRefuseAFourth) {
    // Four creatures for three open slots leave one over for the refusal below. The cells run
    // c_fairy, c_golem, c_wolf, c_bear.
    Own({Creature("c_fairy", 1, 2), Creature("c_golem", 2, 5), Creature("c_wolf", 4, 1),
         Creature("c_bear", 3, 0)});
    Open(Mission(
        {Slot("", true, false), Slot("", false, true), Slot("", true, false), Slot("", true, false)}));
    EXPECT_FALSE(LooksSavable());
    // Pressing cell 2 before cell 0 separates press order from list order: c_wolf goes to slot 0
    // although c_fairy is listed ahead of it.
    PressCell(2);
    PressCell(0);
    EXPECT_EQ(SlotIds(), (Ids{"c_wolf", "", "c_fairy", ""})) << "the locked slot is skipped";
    EXPECT_FALSE(LooksSavable());
    PressCell(1);
    EXPECT_EQ(SlotIds(), (Ids{"c_wolf", "", "c_fairy", "c_golem"}));
    EXPECT_TRUE(LooksSavable());
    EXPECT_EQ(View()->SlotPreviews().at(3)->PetPreview()->RequestedPet(), "c_golem") << "the slot redrawn";

    sounds.clear();
    // All three open slots are taken, so the window has to undo the toggle itself. A single sound
    // is expected, meaning the flip back must not be handled as a second press.
    PressCell(3);
    EXPECT_EQ(SlotIds(), (Ids{"c_wolf", "", "c_fairy", "c_golem"})) << "no free slot";
    EXPECT_FALSE(Cell(3)->IsSelected()) << "the cell flips back";
    EXPECT_EQ(sounds, Ids{VTeamManager::SWITCH_SOUND});

    // Emptying slot 0 leaves the others where they are, so the next creature chosen goes into slot
    // 0, ahead of the ones picked earlier.
    PressCell(2);
    EXPECT_EQ(SlotIds(), (Ids{"", "", "c_fairy", "c_golem"})) << "a selected cell empties its slot";
    EXPECT_FALSE(LooksSavable());
    PressCell(3);
    EXPECT_EQ(SlotIds(), (Ids{"c_bear", "", "c_fairy", "c_golem"})) << "the first empty slot in slot order";

    sounds.clear();
    PressSlot(2);
    EXPECT_EQ(SlotIds(), (Ids{"c_bear", "", "", "c_golem"})) << "a slot press takes its creature out";
    EXPECT_FALSE(Cell(0)->IsSelected());
    EXPECT_EQ(sounds, (Ids{VTeamManager::SWITCH_SOUND, VTeamManager::SWITCH_SOUND}))
        << "the slot's sound and the cell's";
    sounds.clear();
    PressSlot(1);
    PressSlot(2);
    EXPECT_TRUE(sounds.empty()) << "a locked and an empty slot are ignored";
    // The handler is called directly because PressSlot looks the preview up with at(), which would
    // throw for these indices. 7 lies past the four slots and -1 before them.
    View()->TeamItemViewPressedHandle(7);
    View()->TeamItemViewPressedHandle(-1);
    EXPECT_EQ(SlotIds(), (Ids{"c_bear", "", "", "c_golem"})) << "a press past the slots is ignored";
}

TEST_F(TeamManagerTest,
       SavingWritesEverySlotUnderTheCallersKeyThenReportsTheCloseAndTheNextWindowStartsFromIt) {
    struct Row {
        const char* name;
        std::optional<SubclassMissions> mission;
        const char* key;
        // Holds an entry for each slot, including the locked, preset and mission ones, so that
        // indices still match the slots when the team is read back. The same list is expected from
        // SlotIds at the next opening.
        Ids saved;
    };
    const Row rows[] = {
        {"mission",
         Mission({Slot("c_wolf", true, false), Slot("", false, true), Slot("c_boar", false, false),
                  Slot("", true, false), Slot("", false, false)}),
         "p3m7",
         {"c_wolf", "", "c_boar", "c_fairy", ""}},
        {"free team", std::nullopt, CreaturesCacheService::PVP_TEAM_KEY, {"c_fairy", "c_golem", "c_wolf"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        closes.clear();
        Open(row.mission);
        // In the mission row the preset c_wolf is not listed, so cell 0 is c_fairy and lands in
        // slot 3, the one open slot. That completes the mission team, while the free team still
        // lacks two creatures.
        PressCell(0);
        if (!row.mission) {
            PressSave();
            EXPECT_EQ(toastLabel->text(), "Fill the team.") << "an open slot is empty";
            EXPECT_TRUE(Saved(row.key).empty());
            EXPECT_TRUE(window->gameObject()->activeSelf()) << "the window stays";
            PressCell(1);
            PressCell(2);
        }
        ASSERT_TRUE(LooksSavable());
        PressSave();
        // The team is in the cache as soon as the press is handled, before the window has finished
        // closing; the callback comes later, hence the second of running time below.
        EXPECT_EQ(Saved(row.key), row.saved);
        EXPECT_TRUE(closes.empty()) << "reported once the window has closed";
        // A cancel that arrives while the saved window is closing must neither turn the result
        // into true nor add a second report.
        View()->CancelPressedHandle();
        RunFor({1.0});
        EXPECT_EQ(closes, std::vector<bool>{false}) << "saved, and only that";
        EXPECT_FALSE(windowRef) << "the window is gone";

        Open(row.mission);
        EXPECT_EQ(SlotIds(), row.saved) << "the next opening starts from the saved team";
        engine::Object::Destroy(window->gameObject());
        RunFrames(1);
    }
}

TEST_F(TeamManagerTest, ACancelSavesNothingAndReportsTrueAndASavePressDuringItsCloseIsIgnored) {
    Own({Creature("c_fairy", 1, 2), Creature("c_golem", 2, 5), Creature("c_wolf", 4, 1),
         Creature("c_bear", 3, 0)});
    const Ids before{"c_fairy", "c_golem", "c_wolf"};
    CreaturesCacheService::SaveTeamCache(nullptr, before);
    Open(std::nullopt);
    // Takes c_fairy out of slot 0 and puts c_bear there. The team is full again but differs from
    // the stored one, so a save that slipped through would show in the cache.
    PressCell(0);
    PressCell(3);
    ASSERT_EQ(SlotIds(), (Ids{"c_bear", "c_golem", "c_wolf"}));
    ASSERT_TRUE(LooksSavable());
    // The second cancel and the save both arrive while the window is closing, and a single true
    // must still be all that is reported.
    View()->CancelPressedHandle();
    View()->CancelPressedHandle();
    PressSave();
    RunFor({1.0});
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(Saved(CreaturesCacheService::PVP_TEAM_KEY), before);
}

TEST_F(TeamManagerTest, ACloseCallbackMayDestroyTheWindowAndReplaceItself) {
    // Once the local pointer is reset, the copy inside the callback is the string's sole owner.
    // The callback reads it after destroying the window, so this holds up just if the window keeps
    // the callable alive until the call returns.
    auto marker = std::make_shared<std::string>("still here");
    std::string seen;
    Open(std::nullopt);
    const engine::Ref<CTeamManager> self(window);
    // Replaces the recording callback that Open installed, so closes stays empty in this test. The
    // window is held through a Ref, which lets the test ask afterwards whether it is gone.
    window->CloseCallback = [self, marker, &seen](bool) {
        engine::Object::Destroy(self->gameObject());
        seen = *marker;
    };
    marker.reset();
    View()->CancelPressedHandle();
    RunFor({1.0});
    EXPECT_EQ(seen, "still here") << "the callback's own state outlives the window's clean-up";
    EXPECT_FALSE(self);
}

TEST_F(TeamManagerTest, AFullTeamEnablesTheQuestTutorialFromTheNextPressOn) {
    GameObject* tutorial = GameObject::Create("Tutorial", windowTemplate->transform());
    tutorial->SetActive(false);
    // Starts disabled so that enabling it can be observed. Its object is inactive as well, which
    // is why both searches below pass true to include inactive children.
    tutorial->AddComponent<FakeTutorialContainer>()->SetEnabled(false);
    TeamManagerTutorial::SetQuestConditionManagerFinder([](engine::Transform& root) -> engine::Behaviour* {
        return root.GetComponentInChildren<FakeTutorialContainer>(true);
    });
    CreaturesCacheService::SaveTeamCache(nullptr, {"c_fairy", "c_golem", "c_wolf"});
    Open(std::nullopt);
    auto* container = window->GetComponentInChildren<FakeTutorialContainer>(true);
    ASSERT_NE(container, nullptr);
    EXPECT_FALSE(container->enabled()) << "full at opening: nothing yet";
    // Cell 0 is c_fairy: this press empties slot 0 and the next one fills it again. The container
    // must react to the press that completes the team, not to a team that was complete when the
    // window opened.
    PressCell(0);
    EXPECT_FALSE(container->enabled()) << "no longer full";
    PressCell(0);
    EXPECT_TRUE(container->enabled());
}

TEST_F(TeamManagerTest, APressOnlyEverChangesTheSlotsThePlayerFills) {
    struct Row {
        const char* name;
        std::vector<SubclassTeam> rule;
        int cell;
        Ids slots;
    };
    // In the first row slot 0 is empty but not the player's, so c_fairy goes to slot 1. In the
    // second the mission's own c_fairy must not count as the player's choice, so the press adds
    // the owned one instead of taking the mission's out.
    const Row rows[] = {
        {"a slot neither the player's nor holding a creature",
         {Slot("", false, false), Slot("", true, false)},
         0,
         {"", "c_fairy"}},
        {"a mission creature of the same id",
         {Slot("c_fairy", false, false), Slot("", true, false)},
         0,
         {"c_fairy", "c_fairy"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(Mission(row.rule));
        PressCell(row.cell);
        EXPECT_EQ(SlotIds(), row.slots);
        // PressCell flips the toggle, so ending up selected also means that the mission's creature
        // had not selected the cell beforehand.
        EXPECT_TRUE(Cell(row.cell)->IsSelected());
        engine::Object::Destroy(window->gameObject());
        RunFrames(1);
    }
}

TEST_F(TeamManagerTest, APetItemLoadsItsIconByNameAndReportsClicksUntilDestroyed) {
    std::vector<std::string> icons;
    InterfaceIcons::SetLoader([&](engine::Image*, const std::string& name) { icons.push_back(name); });
    GameObject* object = GameObject::Create("Pet");
    // Kept inactive until Configure has handed over the references, so the item has its button by
    // the time it becomes active.
    object->SetActive(false);
    auto* button = object->AddComponent<engine::Button>();
    auto* item = object->AddComponent<VPetItem>();
    item->Configure({object->AddComponent<engine::Image>(), nullptr, button});
    object->SetActive(true);
    item->SetIcon("creature/c_wolf");
    EXPECT_EQ(item->Icon(), "creature/c_wolf");
    EXPECT_EQ(icons, Ids{"creature/c_wolf"}) << "relative to the icons folder, as every icon";
    std::vector<VPetItem*> pressed;
    item->OnPressed().Add([&](VPetItem* pet) { pressed.push_back(pet); });
    button->onClick().Invoke();
    EXPECT_EQ(pressed, std::vector<VPetItem*>{item});
    item->SetInteractable(false);
    EXPECT_FALSE(item->Interactable());
    // Destroys the component and leaves the button's object alive, so the listener count can still
    // be read. A handler left behind would let a later click reach a destroyed item.
    engine::Object::Destroy(item);
    EXPECT_EQ(button->onClick().RuntimeListenerCount(), 0);
}

}  // namespace
