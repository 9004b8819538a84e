/*
 * Takes a town view through placement, level changes, taps, locks, decorations and its own
 * destruction, and checks the scene, the progress bar and the log afterwards. A test gives
 * buildings to the buildings service, lets the town load their models, and waits with RunUntil,
 * since a model appears some frames after it is asked for. Placed gives the view in the scene and
 * Held the service's building behind it; a change of the held level makes the town rebuild the
 * view. Several tests share one list of nine buildings, whose order matters because entries are
 * replaced by index.
 */
#include "town/VTown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/bundles/FileAccess.h"
#include "rx/Disposable.h"
#include "town/TownViewFixture.h"

namespace {

using town_fixtures::Building;
using Strings = std::vector<std::string>;

// One row of the placement test. A null damagedBundle leaves the bundles as they are; notPlaced
// must name each object that fails to appear, since it sets both the expected number of log
// entries and which lookups must give null.
struct TownCase {
    const char* name;
    std::vector<SubclassBuildings> buildings;
    Strings decorations;
    const char* damagedBundle;
    Strings notPlaced;  // building ids and decoration names
};

// The order is part of the contract: the market stands at index 3 and the barrack at index 7, and
// tests overwrite or erase them by those numbers. The levels run from 1 to 3.
std::vector<SubclassBuildings> NineBuildings() {
    return {Building("gate", 1),     Building("town_hall", 2),  Building("magic_tower", 3),
            Building("market", 1),   Building("beast_cave", 2), Building("statue", 3),
            Building("workshop", 2), Building("barrack", 3),    Building("wall", 1)};
}

// Built on the first call and shared from then on; the table rows and PlaceTown callers get the
// same three names, in this order.
const Strings& ThreeDecorations() {
    static const Strings names{"Tree", "Fountain", "Flags"};
    return names;
}

std::vector<TownCase> Towns() {
    std::vector<SubclassBuildings> missingLevel = NineBuildings();
    // Index 7 is the barrack, so this swaps its level instead of adding a tenth building, and the
    // total stays at twelve objects.
    missingLevel[7] = Building("barrack", 42);
    std::vector<SubclassBuildings> unknownIds = NineBuildings();
    // These two are added to the nine, so the row has eleven buildings and three decorations, and
    // the bar must reach 14 although two ids have no model.
    unknownIds.push_back(Building("profile", 1));
    unknownIds.push_back(Building("moat", 2));
    return {
        {"NineBuildingsAndThreeDecorations", NineBuildings(), ThreeDecorations(), nullptr, {}},
        {"ALevelNoBundleHolds", missingLevel, ThreeDecorations(), nullptr, {"barrack"}},
        {"ADecorationNoBundleHolds", NineBuildings(), {"Tree", "Windmill", "Flags"}, nullptr, {"Windmill"}},
        {"ADamagedBundle", NineBuildings(), ThreeDecorations(), "town/buildings/market", {"market"}},
        {"BuildingIdsWithoutAModel", unknownIds, ThreeDecorations(), nullptr, {"profile", "moat"}},
    };
}

// Adds to the town scene a way to spoil a bundle and a way to record which building events were
// raised.
class VTownTest : public town_fixtures::TownViewTest {
protected:
    // Damages the bundle file of that name, as a cut download leaves it.
    void Damage(const std::string& bundle) {
        const auto file = std::filesystem::path(AssetBundlesManager::Instance().AssetBundlesPath()) / bundle;
        std::string bytes = platform::FileAccess::ReadAll(file);
        // The flipped bits always change the last byte while the file keeps its length, so the
        // damage shows in the content and not in the size. The file must not be empty, or back()
        // has nothing to return.
        bytes.back() ^= 0x55;
        platform::FileAccess::WriteAll(file, bytes);
    }
    // Every building event, by the name of the building kind it stands for.
    std::map<std::string, rx::Disposable> WatchEvents(Strings& seen) {
        // The handlers write into seen by reference, so it has to outlive them. Callers declare
        // seen before the returned handles, which means the handles are destroyed first.
        std::map<std::string, rx::Disposable> handles;
        // Two names differ from their events: the beast cave raises OnCavePressed and the workshop
        // OnEngineerPressed. The profile is no building but is watched too, and the wall has no
        // event here.
        const std::pair<const char*, rx::Event<>*> events[] = {{"gate", &town->OnGatePressed},
                                                               {"town_hall", &town->OnTownHallPressed},
                                                               {"magic_tower", &town->OnMagicTowerPressed},
                                                               {"market", &town->OnMarketPressed},
                                                               {"statue", &town->OnStatuePressed},
                                                               {"beast_cave", &town->OnCavePressed},
                                                               {"barrack", &town->OnBarrackPressed},
                                                               {"workshop", &town->OnEngineerPressed},
                                                               {"profile", &town->OnProfilePressed}};
        // Each handler keeps its own copy of the name, so it does not depend on the loop's
        // bindings once the loop is over.
        for (const auto& [name, event] : events)
            handles[name] = event->Add([&seen, name = std::string(name)] { seen.push_back(name); });
        return handles;
    }
};

class TownPlacementTest : public VTownTest, public ::testing::WithParamInterface<TownCase> {};

TEST_P(TownPlacementTest, EveryObjectCountsOnceWhetherPlacedOrNotAndTheLogNamesWhatWasNotPlaced) {
    const TownCase& c = GetParam();
    // The bundle is spoiled before the town is placed, so its model is asked for when the content
    // is already bad.
    if (c.damagedBundle) Damage(c.damagedBundle);
    PlaceTown(c.buildings, c.decorations);

    const int total = static_cast<int>(c.buildings.size() + c.decorations.size());
    // Failed objects count as well, or a progress bar would stop short of its end. With nine
    // buildings and three decorations the value is 12, also when the market cannot be loaded.
    EXPECT_EQ(bar->Value(), static_cast<float>(total));
    // One log entry per object not placed: none for the first row, two for the row with the
    // profile and the moat.
    EXPECT_EQ(CountLog(LOG_COUNTED), static_cast<int>(c.notPlaced.size())) << Host().LogText();
    const auto skipped = [&](const std::string& name) {
        return std::find(c.notPlaced.begin(), c.notPlaced.end(), name) != c.notPlaced.end();
    };
    // The quotes around the name keep a match from being found inside a longer name or path.
    for (const std::string& name : c.notPlaced) EXPECT_EQ(CountLog("\"" + name + "\""), 1) << name;
    for (const SubclassBuildings& b : c.buildings) {
        VBuilding* view = Placed(b.Id);
        // Compares both ways: a view that is missing without being listed fails, and so does a
        // listed one that turns up. The assertion also ends the test before a null view is used.
        ASSERT_EQ(view == nullptr, skipped(b.Id)) << b.Id;
        if (!view) continue;
        // The model of the building's level, under the town's building parent.
        const std::string level = (b.Level < 10 ? "0" : "") + std::to_string(b.Level);
        // The prefix comes from the town's own table, and at() would throw for an id it does not
        // hold; ids without a view have been passed over by now.
        EXPECT_EQ(view->gameObject()->name(), town->Prefixes().at(b.Id) + level + "(Clone)");
        EXPECT_EQ(view->transform()->parent(), buildingParent);
        // The view has to refer to the building the service holds, because later level changes are
        // made on that one.
        EXPECT_EQ(view->Building(), Held(b.Id));
    }
    for (const std::string& name : c.decorations) {
        engine::GameObject* decoration = town->PlacedDecoration(name);
        // Decorations have no level and no service entry, so the model name is the whole key.
        ASSERT_EQ(decoration == nullptr, skipped(name)) << name;
        if (decoration) {
            EXPECT_EQ(decoration->transform()->parent(), buildingParent);
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Towns, TownPlacementTest, ::testing::ValuesIn(Towns()),
                         [](const ::testing::TestParamInfo<TownCase>& info) { return info.param.name; });

// Two digits are a minimum and not a fixed width: 3 is padded to "03", while 100 keeps its three
// digits. The padded name occurs twice in the path, as folder and as file.
TEST_F(VTownTest, AssetPathsCarryTheLevelWithAtLeastTwoDigits) {
    const std::pair<int, const char*> levels[] = {
        {0, "Assets/ResourcesNotEmbeded/Castle/Barrack_lvl00/Barrack_lvl00.prefab"},
        {3, "Assets/ResourcesNotEmbeded/Castle/Barrack_lvl03/Barrack_lvl03.prefab"},
        {12, "Assets/ResourcesNotEmbeded/Castle/Barrack_lvl12/Barrack_lvl12.prefab"},
        {100, "Assets/ResourcesNotEmbeded/Castle/Barrack_lvl100/Barrack_lvl100.prefab"},
    };
    for (const auto& [level, path] : levels) EXPECT_EQ(VTown::BuildingAssetPath("Barrack_lvl", level), path);
    EXPECT_EQ(VTown::DecorationAssetPath("Fountain"),
              "Assets/ResourcesNotEmbeded/Castle/Fountain/Fountain.prefab");
}

TEST_F(VTownTest, ALevelChangeRebuildsTheModelOverTheOldOneWithItsHeaderAndReportsNothing) {
    PlaceTown(NineBuildings(), ThreeDecorations());
    VBuilding* before = Placed("workshop");
    ASSERT_NE(before, nullptr);
    VBuildingHeader* header = before->BuildingHeader();
    BuildingInfo* icon = before->GetBuildingInfo();
    ASSERT_TRUE(header && icon);
    // These references turn false once their object is destroyed, which lets the end of the test
    // prove that the first model and its lock are gone without touching freed objects.
    const engine::Ref<engine::GameObject> oldModel(before->gameObject());
    const engine::Ref<engine::GameObject> oldLock(before->Lock());
    const float progress = bar->Value();

    struct Step {
        const char* name;
        int level;
        const char* model;  // the workshop's model afterwards
        bool logged;        // the new level's model failed to load
    };
    // The steps build on each other: the second starts from the level-3 model and has to leave it
    // standing, and the third replaces that same model although the held level was 42 in between.
    const Step steps[] = {
        {"up to level 3", 3, "Workshop_lvl03(Clone)", false},
        {"to a level no bundle holds: the level-3 model stays the workshop's view", 42,
         "Workshop_lvl03(Clone)", true},
        {"then down to 1, over the level-3 model", 1, "Workshop_lvl01(Clone)", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Taken before the level changes, so that an entry from an earlier step is not mistaken
        // for this one's.
        const int logged = CountLog(LOG_COUNTED);
        // Setting the level is all it takes; the town hears of it through the view and starts the
        // rebuild itself.
        Held("workshop")->Level.SetValue(s.level);
        // A failing load leaves the model's name as it was, so the name would be right from the
        // start and the wait would end too early. That step waits for the log entry instead.
        ASSERT_TRUE(RunUntil([&] {
            if (s.logged) return CountLog(LOG_COUNTED) > logged;
            return Placed("workshop") && Placed("workshop")->gameObject()->name() == s.model;
        }));
        EXPECT_EQ(CountLog(LOG_COUNTED) - logged, s.logged ? 1 : 0);
        VBuilding* view = Placed("workshop");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->gameObject()->name(), s.model);
        EXPECT_EQ(bar->Value(), progress) << "a rebuild reports no progress";
        // The header and icon go over from model to model; only one model and one lock mark
        // stand for the workshop.
        EXPECT_EQ(view->BuildingHeader(), header);
        EXPECT_EQ(view->GetBuildingInfo(), icon);
        // Counts by prefix, so an old model of another level left beside the new one is found as
        // well.
        int workshops = 0;
        for (int i = 0; i < buildingParent->childCount(); ++i)
            if (buildingParent->GetChild(i)->name().starts_with("Workshop_lvl")) ++workshops;
        EXPECT_EQ(workshops, 1);
        // One mark for each of the nine buildings; a rebuild that kept the old lock would make it
        // ten.
        EXPECT_EQ(MarksNamed("Lock"), 9);
        EXPECT_EQ(MarksNamed("workshop."), 2) << "its icon and its header";
    }
    EXPECT_FALSE(oldModel);
    EXPECT_FALSE(oldLock);
    // The header is named after the id and the level, so the kept header must have been renamed
    // from the level it was made with.
    EXPECT_EQ(header->gameObject()->name(), "workshop.1");
    EXPECT_EQ(header->transform()->Find("Level")->GetComponent<engine::Text>()->text(), "1");

    // A press on the rebuilt model still reaches the town, once.
    Strings seen;
    // Watching starts after the rebuilds, so what is seen comes from the tap alone. A handler left
    // over from an earlier model would put a second entry in the list.
    auto handles = WatchEvents(seen);
    TapBuilding("workshop");
    EXPECT_EQ(seen, Strings{"workshop"});
}

TEST_F(VTownTest, ABuildingAddedAgainWhileItsModelLoadsIsPlacedOnceAndCountedTwice) {
    BuildingsService::Instance().SetupBuildings({Building("barrack", 1), Building("market", 2)});
    // Four adds carry the bar: the barrack twice, the market and one tree. The adds without a bar
    // must not move it.
    bar->Init(4.0f);
    town->AddBuilding(Held("barrack"), bar);
    town->AddBuilding(Held("market"), bar);
    // The level changes while the first barrack load is still under way, so two loads for
    // different levels compete and the later one has to win.
    Held("barrack")->Level.SetValue(2);
    town->AddBuilding(Held("barrack"), bar);
    town->AddDecoration("Tree", bar);
    town->AddDecoration("Tree", nullptr);
    town->AddDecoration("Flags", nullptr);
    // Removed before its load has ended, so the town has to drop the model when it arrives.
    town->DelDecoration("Flags");
    // A marker: a load of the same asset started now ends after the town's.
    Seen<engine::Ref<engine::GameObject>> flags;
    flags.Watch(AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(
        VTown::DecorationAssetPath("Flags")));
    // Waiting for the marker makes the check for the flags meaningful: by now their load is over,
    // so their absence means that they were dropped and not that they are late.
    ASSERT_TRUE(RunUntil([&] { return flags.Ended() && town->PlacedDecoration("Tree"); }));
    ASSERT_TRUE(RunUntil([&] { return bar->Value() == 4.0f && Placed("barrack") && Placed("market"); }));
    EXPECT_EQ(Placed("barrack")->gameObject()->name(), "Barrack_lvl02(Clone)");
    int models = 0;
    for (int i = 0; i < buildingParent->childCount(); ++i) {
        const std::string name = buildingParent->GetChild(i)->name();
        EXPECT_NE(name, "Flags") << "removed while it loaded";
        if (name.starts_with("Barrack_lvl") || name == "Tree") ++models;
    }
    EXPECT_EQ(models, 2) << "one barrack and one tree";
    EXPECT_EQ(MarksNamed("barrack."), 2);
    EXPECT_EQ(MarksNamed("Lock"), 2);
    // A load that was overtaken or called off is no failure and leaves no entry.
    EXPECT_FALSE(HasLog(LOG_COUNTED));
}

TEST_F(VTownTest, TapsOnTheModelsRaiseTheirBuildingsEventAndALockedOneShowsItsLockText) {
    std::vector<SubclassBuildings> buildings = NineBuildings();
    buildings.push_back(Building("market", 1, true));  // replaces the unlocked market
    // Index 3 is the unlocked market of the nine. The locked one was appended behind them, so one
    // market is left and the list is nine long again.
    buildings.erase(buildings.begin() + 3);
    PlaceTown(buildings, ThreeDecorations());
    Strings seen;
    auto handles = WatchEvents(seen);

    struct Case {
        const char* id;
        Strings events;
        const char* toast;
    };
    // The wall is pressed without an event or a toast, and the locked market answers with its lock
    // text alone. The market is last, so its toast cannot be read by another row.
    const Case cases[] = {
        {"gate", {"gate"}, ""},
        {"town_hall", {"town_hall"}, ""},
        {"magic_tower", {"magic_tower"}, ""},
        {"beast_cave", {"beast_cave"}, ""},
        {"statue", {"statue"}, ""},
        {"workshop", {"workshop"}, ""},
        {"barrack", {"barrack"}, ""},
        {"wall", {}, ""},
        {"market", {}, "Level 5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        seen.clear();
        TapBuilding(c.id);
        EXPECT_EQ(seen, c.events);
        EXPECT_EQ(Toast(), c.toast);
    }
    // The wall was tapped once, so one entry is right; it shows that the tap reached the wall's
    // view and was turned down there by its id.
    EXPECT_EQ(CountLog("Not allowed building id wall"), 1);

    // The icon's tap opens the building without the lock test.
    seen.clear();
    // The market is still locked here, which is what sets this press apart from the tap on its
    // model.
    Placed("market")->GetBuildingInfo()->OnClick.Raise();
    EXPECT_EQ(seen, Strings{"market"});
    // A tap beside every building opens nothing.
    seen.clear();
    Tap({5, 5});
    EXPECT_TRUE(seen.empty());
}

TEST_F(VTownTest, ThePlayerPlateShowsThePlayerAndItsPressOpensTheProfileWhileNoRequestIsBusy) {
    Strings seen;
    auto handles = WatchEvents(seen);
    SubclassUser user;
    user.Uid = 7;
    user.Nick = "Ayla";
    // Set up twice on purpose: the second call must replace the name without adding a second press
    // handler.
    town->SetupPlayer(user, 12);
    user.Nick = "Ayla the Bold";
    town->SetupPlayer(user, 12);  // after a change of nick: the plate is set up again
    EXPECT_EQ(plateName->text(), "Ayla the Bold");

    plate->OnClickAvatarHandler();
    EXPECT_EQ(seen, Strings{"profile"}) << "one press, one event";
    // While the overlay shows, a press is dropped and not saved up. The next press after it goes
    // adds one entry, which makes two and not three.
    VLoadingOverlay::Instance()->SetIsVisible(true);
    plate->OnClickAvatarHandler();
    EXPECT_EQ(seen, Strings{"profile"});
    VLoadingOverlay::Instance()->SetIsVisible(false);
    plate->OnClickAvatarHandler();
    EXPECT_EQ(seen, (Strings{"profile", "profile"}));

    town->ShowLoading(false);
    EXPECT_FALSE(loading->activeSelf());
    town->ShowLoading(true);
    EXPECT_TRUE(loading->activeSelf());
}

TEST_F(VTownTest, TheBuildingsViewComesOnTheFirstFrameItIsPlacedAndNeverForAnUnplacedId) {
    BuildingsService::Instance().SetupBuildings({Building("barrack", 1)});
    std::vector<VBuilding*> barrack;
    bool barrackDone = false;
    bool wallDone = false;
    int wallValues = 0;
    // The watch starts before the barrack exists, so a value can come only from the later
    // placement. It ends after that one value.
    rx::Disposable a = town->GetBuilding3DModel("barrack").Subscribe(
        [&](VBuilding* v) { barrack.push_back(v); }, nullptr, [&] { barrackDone = true; });
    rx::Disposable b = town->GetBuilding3DModel("wall").Subscribe([&](VBuilding*) { ++wallValues; }, nullptr,
                                                                  [&] { wallDone = true; });
    RunFrames(3);
    EXPECT_TRUE(barrack.empty());
    town->AddBuilding(Held("barrack"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return barrackDone; }));
    ASSERT_EQ(barrack.size(), 1u);
    EXPECT_EQ(barrack[0], Placed("barrack"));

    // When the town goes, the watch ends without a value.
    engine::Object::Destroy(town->gameObject());
    // The wall's watch is given frames to notice that the town is gone; it has to complete, or a
    // waiting caller would hang for good.
    RunFrames(2);
    EXPECT_TRUE(wallDone);
    EXPECT_EQ(wallValues, 0);
}

TEST_F(VTownTest, TheStatuesAndTheGatesLocksShowAndHideThePanelsPvpAndMapButtons) {
    PlaceTown({Building("statue", 1, true), Building("gate", 1)}, {});
    EXPECT_FALSE(panel->IsVisiblePvp());
    EXPECT_TRUE(panel->IsVisibleMap());
    struct Step {
        const char* name;
        const char* id;
        bool locked;
        bool pvp;
        bool map;
    };
    // The locks carry over from row to row, starting with a locked statue and an open gate. The
    // statue decides the pvp button and the gate the map button, so each row changes one of the
    // two.
    const Step steps[] = {
        {"the statue unlocks", "statue", false, true, true},
        {"the gate locks", "gate", true, true, false},
        {"the statue locks again", "statue", true, false, false},
        {"the gate unlocks", "gate", false, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The buttons are read right after this call, without a frame in between, so the panel has
        // to follow the lock at once.
        BuildingsService::Instance().SetBuildingLocked(s.id, s.locked, s.locked ? "Locked." : "");
        EXPECT_EQ(panel->IsVisiblePvp(), s.pvp);
        EXPECT_EQ(panel->IsVisibleMap(), s.map);
    }
    // Neither gets an icon or a header; both get a lock mark.
    EXPECT_EQ(Placed("statue")->GetBuildingInfo(), nullptr);
    EXPECT_EQ(Placed("gate")->BuildingHeader(), nullptr);
    EXPECT_NE(Placed("statue")->Lock(), nullptr);
    EXPECT_NE(Placed("gate")->Lock(), nullptr);
}

TEST_F(VTownTest, DecorationsComeAndGoByTheirModelName) {
    PlaceTown({}, ThreeDecorations());
    struct Step {
        const char* name;
        bool add;
        const char* model;
        Strings placed;
    };
    const Step steps[] = {
        {"the fountain goes", false, "Fountain", {"Tree", "Flags"}},
        {"an unknown name is ignored", false, "Windmill", {"Tree", "Flags"}},
        {"the fountain comes back", true, "Fountain", {"Tree", "Flags", "Fountain"}},
        {"a second tree replaces the first", true, "Tree", {"Flags", "Fountain", "Tree"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.add) {
            town->AddDecoration(s.model, nullptr);
            // The number of children is not enough: when the second tree replaces the first it is
            // three before and after. The newest model comes last among the children, so its name
            // there shows that the new one has arrived.
            ASSERT_TRUE(RunUntil([&] {
                return buildingParent->childCount() == static_cast<int>(s.placed.size()) &&
                       buildingParent->GetChild(buildingParent->childCount() - 1)->name() == s.model;
            }));
        } else {
            // Removal takes effect within the call, so nothing is waited for; an unknown name must
            // leave the children as they are.
            town->DelDecoration(s.model);
        }
        Strings placed;
        for (int i = 0; i < buildingParent->childCount(); ++i)
            placed.push_back(buildingParent->GetChild(i)->name());
        // Both lists are sorted because the order in which models finish loading is not what is
        // checked.
        std::sort(placed.begin(), placed.end());
        Strings expected = s.placed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(placed, expected);
    }
    // The three from the first placement. Later adds passed no bar, and a removal takes nothing
    // off it.
    EXPECT_EQ(bar->Value(), 3.0f);
}

TEST_F(VTownTest, ADestroyedTownDetachesItsHandlersFromTheViewsItPlaced) {
    PlaceTown({Building("barrack", 1), Building("market", 1)}, {});
    VBuilding* barrack = Placed("barrack");
    VBuilding* market = Placed("market");
    EXPECT_EQ(barrack->OnPressed.HandlerCount(), 1);
    EXPECT_EQ(barrack->OnChahgedLevel.HandlerCount(), 1);
    // The views are still read after this, so they must outlive the town. Their handler counts
    // have to be zero at once, before another frame runs, or a press could reach a destroyed town.
    engine::Object::Destroy(town->gameObject());
    for (VBuilding* view : {barrack, market}) {
        EXPECT_EQ(view->OnPressed.HandlerCount(), 0);
        EXPECT_EQ(view->OnChahgedLevel.HandlerCount(), 0);
    }
    // A level change no longer rebuilds anything.
    Held("barrack")->Level.SetValue(2);
    RunFrames(5);
    EXPECT_EQ(barrack->gameObject()->name(), "Barrack_lvl01(Clone)");
}

}  // namespace
