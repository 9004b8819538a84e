/*
 * Follows a creature's news from the inventory and the creature cache, through the notification
 * service, to two places: the badge on the barrack building and the mark on the creature's cell in
 * the barrack window. Both tests reduce the town to one wolf with one slot, so that a badge can be
 * traced to a single cause.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "creatures/Barrack.h"
#include "creatures/CreatureListItemToggle.h"
#include "creatures/InventoryService.h"
#include "town/BarrackNotificationService.h"
#include "town/TownServerTest.h"
#include "ui/widgets/UIWithNotice.h"

namespace {

using S = NotificationState;

// The one slot needs a sword; an empty argument leaves it unfilled.
SubclassCreaturesTownInfo Wolf(const char* equipped) {
    SubclassCreaturesTownInfo wolf;
    wolf.Id = "c_wolf";
    SubclassCurrentGradeSlots slot;
    slot.Slot = 1;
    slot.RequiredItem = "sword";
    slot.Equip = equipped;
    wolf.CurrentGradeSlots = {slot};
    return wolf;
}

class BarrackBadgeTest : public TownServerTest {
protected:
    // Null when the view, the building, its header or the badge is missing, so the caller can
    // assert on one pointer.
    static UIWithNotice* BarrackBadge() {
        VBuilding* barrack = View() ? View()->PlacedBuilding(BuildingsService::BARRACK_ID) : nullptr;
        VBuildingHeader* header = barrack ? barrack->BuildingHeader() : nullptr;
        return header ? header->GetComponentInChildren<UIWithNotice>(true) : nullptr;
    }
};

// The barrack building carries the barrack's news while the town is up.
TEST_F(BarrackBadgeTest, TheBarrackShowsItsCreaturesNewsAndFollowsIt) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    ASSERT_NE(BarrackBadge(), nullptr);
    struct Step {
        const char* name;
        std::function<void()> event;
        S shown;
    };
    // The steps build on each other and can't be reordered. With the sword equipped the wolf is
    // merely ready for its next grade, which leaves the building at Nothing.
    const std::vector<Step> steps = {
        {"one wolf, its slot's sword not held",
         [] {
             // Start-up items and creatures would bring news of their own, so both are emptied
             // first.
             InventoryService::Instance().SetupItems({});
             CreaturesCacheService::Instance().CreaturesCache.Clear();
             CreaturesCacheService::Instance().SetOrAddNewCreature(Wolf(""));
         },
         S::Nothing},
        {"the sword held",
         [] {
             InventoryService::Instance().AddRewardItem(SubclassReward{1, "sword"});
         },
         S::New},
        {"the wolf looked at in the barrack",
         [] { BarrackNotificationService::Instance().SeeCreatureGradesAndEvolutionInBarrack("c_wolf"); },
         S::InProgress},
        {"the sword equipped", [] { CreaturesCacheService::Instance().SetOrAddNewCreature(Wolf("sword")); },
         S::Nothing},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.event();
        // Gives the badge time to follow the service before it is read.
        RunFrames(2);
        EXPECT_EQ(BarrackBadge()->NotificationState(), step.shown);
    }
}

// The barrack window marks its creatures from the news the town hands it, and reports its looks.
TEST_F(BarrackBadgeTest, TheBarrackWindowMarksItsCreaturesFromTheTownsNews) {
    switches.BarrackUnlocked = true;
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    InventoryService::Instance().SetupItems({});
    CreaturesCacheService::Instance().CreaturesCache.Clear();
    CreaturesCacheService::Instance().SetOrAddNewCreature(Wolf(""));
    // The sword is held before the window opens, so the wolf already has unseen equip news when
    // the barrack shows it.
    InventoryService::Instance().AddRewardItem(SubclassReward{1, "sword"});
    Controller()->BarrackPressedHandle();
    auto* window = engine::Object::FindObjectOfType<Barrack>(true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunUntil([window] { return window->gameObject()->activeInHierarchy(); })) << Host().LogText();
    RunFor({1.0});
    // Inactive cells are left out, so one wolf has to give exactly one cell.
    const auto cells = window->GetComponentsInChildren<CreatureListItemToggle>(false);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_NE(cells[0]->Notice(), nullptr);
    // The wolf, shown at once with its grades, was looked at: the barrack reported it.
    EXPECT_EQ(BarrackNotificationService::Instance().ItemsToEquipSee().count("c_wolf"), 1u);
    // InProgress and not New: the news is still there, but the look has made it seen.
    EXPECT_EQ(cells[0]->Notice()->NotificationState(), S::InProgress);
}

}  // namespace
