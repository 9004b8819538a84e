/*
 * Opens the guild window as a player who is already a member, so the guild card has to appear
 * without any joining step, with the guild's name and its member count.
 */
#include <gtest/gtest.h>

#include "app/TownRoad.h"
#include "devserver/Switches.h"
#include "engine/ui/Text.h"
#include "guild/GuildPresenter.h"
#include "town/BuildingsService.h"
#include "town/VBuilding.h"

namespace {

class GuildRoadTest : public road_test::TownRoadTest {};

TEST_F(GuildRoadTest, AGuildMemberOpensTheTownHallAndSeesTheGuildCard) {
    devserver::Switches switches;
    // Has to be set before BootToTown, which takes the switches for the run.
    switches.GuildMember = true;
    ASSERT_NO_FATAL_FAILURE(BootToTown(switches));
    VBuilding* hall = Placed(BuildingsService::TOWN_HALL_ID);
    ASSERT_NE(hall, nullptr) << Host().LogText();
    Tap(*hall);
    auto* window = engine::Object::FindObjectOfType<GuildPresenter>(true);
    ASSERT_NE(window, nullptr);
    engine::Transform* card = window->transform()->Find("Window/Guild Tab");
    ASSERT_NE(card, nullptr);
    // The component is kept, not its text, so each poll of the wait reads the current name.
    auto* name = card->Find("Name")->GetComponent<engine::Text>();
    // The card shows the stand-in server's guild once the window's own read is answered.
    ASSERT_TRUE(Until([&] { return card->gameObject()->activeInHierarchy() && name->text() == "Dev Guild"; }))
        << Host().LogText();
    EXPECT_EQ(card->Find("Members Count")->GetComponent<engine::Text>()->text(), "2/30");
}

}  // namespace
