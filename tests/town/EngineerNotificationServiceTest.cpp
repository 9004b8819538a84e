/*
 * Checks how the workshop's badge service rates the buildings of a town and what it stores about
 * bonuses already seen. The fixture parses the shipped town and upgrade answers, and each run
 * feeds them to the buildings service after the badge service has been made. The results are then
 * read from the assessment of single buildings, the workshop's own flag, the count of payable
 * upgrades and the stored text. One test walks through separate starting states, the other through
 * steps that build on each other.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "devserver/Fixtures.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/WorldConfigResponse.h"
#include "support/TestHost.h"
#include "town/BuildingsService.h"
#include "town/EngineerNotificationService.h"

namespace {

using S = NotificationState;

// The stand-in server's town: the barrack (level 3) with bonuses reached at levels 1, 2 and 3
// and an upgrade for 1200 gold, the magic tower's for 1000 gold, the others not available.
class EngineerNotificationServiceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const devserver::Fixtures fixtures = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        world = RecordJson::FromJsonText<WorldConfigResponse>(fixtures.WorldText());
        town = BaseResponse::Parse<ProfileTownViewResponse>(*fixtures.Answer("profile.town.view"));
        offers = BaseResponse::Parse<ProfileTownUpgradeViewResponse>(
            *fixtures.Answer("profile.town.upgrade_view"));
        Prepare();
    }
    // A fresh run: the world, an empty inventory, nothing stored.
    void Prepare() {
        // Has to come first: the world and the inventory set next live in singletons as well, so a
        // later reset would drop them.
        Host().ResetSingletons();
        WorldConfigCacheService::Instance().SetCache(world);
        InventoryService::Instance().SetupItems({});
    }

    // The model as the town's batch leaves it, the workshop locked when asked.
    void Answered(bool workshopLocked) {
        // Works on a copy, so that locking the workshop in one row does not leak into the next,
        // which reuses the same parsed town.
        std::vector<SubclassBuildings> buildings = town.Buildings;
        // A building counts as locked once its lock description has an entry, and a single default
        // one is enough.
        if (workshopLocked)
            for (auto& building : buildings)
                if (building.Id == BuildingsService::WORKSHOP_ID) building.Locked.Description.resize(1);
        BuildingsService::Instance().SetupBuildings(buildings);
        BuildingsService::Instance().SetupBuildingsUpgrade(offers.TownUpgrades);
    }
    static EngineerNotificationService& Service() { return EngineerNotificationService::Instance(); }
    // A missing record reads as "(absent)", which sets "nothing was written" apart from any JSON
    // the service stores.
    static std::string Stored() {
        return DataStorageService::Instance()
            .GetText(EngineerNotificationService::BUILDS_UPGRADESv2_SEEN, false)
            .value_or("(absent)");
    }

    WorldConfigResponse world;
    ProfileTownViewResponse town;
    ProfileTownUpgradeViewResponse offers;
};

// Each key is a bonus id followed by a level: slots at 1 to 3 and health at 1 and 2 make up the
// five bonuses the barrack has reached.
constexpr const char* ALL_SEEN =
    R"({"barrack":["barrack_slots1","barrack_slots2","barrack_slots3","barrack_health1","barrack_health2"]})";

// In these rows an unseen reached bonus gives New whatever the gold; without one a payable upgrade
// gives InProgress, and otherwise the result is Nothing. The workshop's flag takes the strongest
// state found among the buildings.
TEST_F(EngineerNotificationServiceTest,
       EachBuildingsBadgeComesFromItsUnseenReachedBonusesAndItsPayableUpgrade) {
    struct Case {
        const char* name;
        int gold;
        std::optional<std::string> seen;
        // The lock takes the upgrades away but not the bonuses: with 1500 gold and nothing seen
        // the barrack is still New, while the count falls to 0.
        bool workshopLocked;
        S barrack;
        S magicTower;
        S market;
        S workshop;
        // Counts the offers whose own price is covered, each taken alone: 1500 gold gives 2 for
        // prices of 1200 and 1000, although both together cost 2200. With 1100 gold just the offer
        // for 1000 counts.
        int available;
    };
    const std::vector<Case> cases = {
        {"nothing held, nothing seen", 0, {}, false, S::New, S::Nothing, S::Nothing, S::New, 0},
        {"both prices held, every reached bonus seen", 1500, ALL_SEEN, false, S::InProgress, S::InProgress,
         S::Nothing, S::InProgress, 2},
        {"the barrack's price short by 100", 1100, ALL_SEEN, false, S::Nothing, S::InProgress, S::Nothing,
         S::InProgress, 1},
        {"one bonus id of two seen", 1500,
         R"({"barrack":["barrack_slots1","barrack_slots2","barrack_slots3"]})", false, S::New, S::InProgress,
         S::Nothing, S::New, 2},
        {"seen keys of another building only", 1500, R"({"market":["market_discount2"]})", false, S::New,
         S::InProgress, S::Nothing, S::New, 2},
        {"the workshop locked, everything seen", 1500, ALL_SEEN, true, S::Nothing, S::Nothing, S::Nothing,
         S::Nothing, 0},
        {"the workshop locked, nothing seen", 1500, {}, true, S::New, S::Nothing, S::Nothing, S::New, 0},
        {"an unreadable seen record counts as none", 1500, R"(["barrack"])", false, S::New, S::InProgress,
         S::Nothing, S::New, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        if (c.gold) InventoryService::Instance().SetupItems({{c.gold, "gold"}});
        // Without a value the record stays absent, which is another start than an unreadable one,
        // though both count as nothing seen.
        if (c.seen)
            DataStorageService::Instance().SetText(EngineerNotificationService::BUILDS_UPGRADESv2_SEEN,
                                                   *c.seen, false);
        // Made before the answers, as the town's start-up makes it: the reached bonuses come
        // with the upgrade view.
        EngineerNotificationService& service = Service();
        EXPECT_NE(service.GetAssessmentForBuilding("barrack"), S::New)
            << "nothing reached before the upgrade view";
        Answered(c.workshopLocked);
        EXPECT_EQ(service.GetAssessmentForBuilding("barrack"), c.barrack);
        EXPECT_EQ(service.GetAssessmentForBuilding("magic_tower"), c.magicTower);
        EXPECT_EQ(service.GetAssessmentForBuilding("market"), c.market);
        EXPECT_EQ(service.GetAssessmentForBuilding("gate"), S::Nothing) << "no further level";
        EXPECT_EQ(service.AvaliableUpgradeFlag().Value(), c.workshop);
        EXPECT_EQ(service.GetAvaliableUpgrade(), c.available);
    }
}

// Seeing a bonus line marks its bonus for every level up to the line's, stores the seen keys
// only when one was new, and lowers the workshop badge once every reached bonus is seen.
TEST_F(EngineerNotificationServiceTest, SeeingBonusesMarksTheirLevelsUpToTheSeenOneAndStoresOnlyNews) {
    InventoryService::Instance().SetupItems({{1500, "gold"}});
    Service();
    Answered(false);
    struct Step {
        const char* name;
        const char* bonusId;
        const char* level;
        // Compared as exact text. The keys come out sorted, so health stands before slots in the
        // last step although it was seen later.
        std::string stored;
        S badge;
    };
    const std::vector<Step> steps = {
        {"level 0 marks nothing", "barrack_slots", "0", "(absent)", S::New},
        {"a text that is no level marks nothing", "barrack_slots", "3x", "(absent)", S::New},
        {"a negative level marks nothing", "barrack_slots", "-2", "(absent)", S::New},
        {"slots to level 3", "barrack_slots", "3",
         R"({"barrack":["barrack_slots1","barrack_slots2","barrack_slots3"]})", S::New},
        {"health to level 2: all seen", "barrack_health", "2",
         R"({"barrack":["barrack_health1","barrack_health2","barrack_slots1","barrack_slots2","barrack_slots3"]})",
         S::InProgress},
    };
    // The steps share one service and one storage, so their order matters.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Service().SeeNewBonuses("barrack", step.bonusId, step.level);
        EXPECT_EQ(Stored(), step.stored);
        EXPECT_EQ(Service().AvaliableUpgradeFlag().Value(), step.badge);
    }
    // Keys all present: nothing is stored again.
    DataStorageService::Instance().SetText(EngineerNotificationService::BUILDS_UPGRADESv2_SEEN, "marker",
                                           false);
    // Slots 1 and 2 are already among the keys the service holds, so the marker survives. Storing
    // known keys again, or reading the marker back as an empty record, would overwrite it.
    Service().SeeNewBonuses("barrack", "barrack_slots", "2");
    EXPECT_EQ(Stored(), "marker");
}

}  // namespace
