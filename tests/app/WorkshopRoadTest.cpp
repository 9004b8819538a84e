/*
 * Takes the client from boot to a finished building upgrade: the workshop is tapped open, the
 * barrack's tile is selected and the upgrade button pressed. The result is then read in three
 * places: the placed building, its header's level and the player's gold. The steps depend on each
 * other, since the tile must be selected before the upgrade button is expected to be active. The
 * placed barrack is looked up anew after the upgrade, not kept from before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/TownRoad.h"
#include "creatures/InventoryService.h"
#include "engine/ui/Text.h"
#include "town/BuildingsService.h"
#include "town/CEngineer.h"
#include "town/VBuilding.h"
#include "town/VBuildingHeader.h"
#include "town/VEngineer.h"

namespace {

// The client from its start-up into the ready town, through the workshop to a higher barrack.
class WorkshopRoadTest : public road_test::TownRoadTest {
protected:
    static CEngineer* Workshop() { return engine::Object::FindObjectOfType<CEngineer>(true); }
    // Answers "(none)" when the building or its header is missing, so a failed comparison prints a
    // readable value in place of a null access.
    static std::string HeaderLevel(const char* id) {
        VBuilding* building = Placed(id);
        VBuildingHeader* header = building ? building->BuildingHeader() : nullptr;
        return header ? header->transform()->Find("Level")->GetComponent<engine::Text>()->text() : "(none)";
    }
};

TEST_F(WorkshopRoadTest, TheReadyTownsWorkshopUpgradesTheBarrackWhichShowsItsNewLevel) {
    devserver::Switches switches;
    switches.BarrackUnlocked = true;
    ASSERT_NO_FATAL_FAILURE(BootToTown(switches));
    ASSERT_NE(Placed(BuildingsService::BARRACK_ID), nullptr) << Host().LogText();
    EXPECT_EQ(HeaderLevel(BuildingsService::BARRACK_ID), "3");
    // The gold is read before the upgrade because the check is on the difference: whatever the
    // fixture gives, 1200 less must remain.
    const int gold = InventoryService::Instance().GetCountItem("gold");

    VBuilding* workshop = Placed(BuildingsService::WORKSHOP_ID);
    ASSERT_NE(workshop, nullptr);
    Tap(*workshop);
    ASSERT_TRUE(RunUntil([] { return Workshop() && Workshop()->gameObject()->activeInHierarchy(); }))
        << Host().LogText();
    RunFor({1.0});
    VEngineer* view = Workshop()->GetComponent<VEngineer>();
    VBuildingElement* barrack = nullptr;
    // The tile is found by its building id, not by its position, so the order of the buttons does
    // not matter.
    for (const auto& tile : view->BottomButtons())
        if (tile && tile->BuildingId() == BuildingsService::BARRACK_ID) barrack = tile.Get();
    ASSERT_NE(barrack, nullptr);
    barrack->SetIsSelected(true);
    RunFrames(2);
    ASSERT_TRUE(view->UpgradeButton()->gameObject()->activeInHierarchy());
    view->UpgradeButton()->Button()->onClick().Invoke();

    ASSERT_TRUE(Until([] { return !Workshop()->IsUpgrading(); })) << Host().LogText();
    // The end of the upgrade call is not enough: the header is read only once the level 4 object
    // stands in the barrack's place.
    ASSERT_TRUE(Shown([] {
        VBuilding* raised = Placed(BuildingsService::BARRACK_ID);
        return raised && raised->gameObject()->name() == "Barrack_lvl04(Clone)";
    })) << Host().LogText();
    EXPECT_EQ(HeaderLevel(BuildingsService::BARRACK_ID), "4");
    EXPECT_EQ(InventoryService::Instance().GetCountItem("gold"), gold - 1200);
    ASSERT_TRUE(RunUntil([] { return !Workshop()->IsShowing(); }, {3.0}));
    // Hiding the workshop leaves its window child's own active flag set, so IsShowing is what
    // tells whether it has closed.
    EXPECT_TRUE(Workshop()->transform()->Find(CEngineer::WINDOW)->gameObject()->activeSelf());
}

}  // namespace
