/*
 * Takes a player who has no guild through joining one: a tap on the town hall opens the guild
 * window, and the join button of the first listed row sends the request. What follows reaches the
 * window's tabs, the guild card and the chat button over several frames, so each stage is polled
 * before the next step leans on it. The last check looks at the server's own record of topic
 * changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/TownRoad.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "guild/GuildPresenter.h"
#include "town/BuildingsService.h"
#include "town/VBuilding.h"
#include "town/VTownPanel.h"

namespace {

class GuildJoinRoadTest : public road_test::TownRoadTest {};

TEST_F(GuildJoinRoadTest, APlayerWithoutAGuildJoinsTheFixtureGuildAndSeesItsTabAndTheChatButton) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    auto* panel = engine::Object::FindObjectOfType<VTownPanel>();
    ASSERT_NE(panel, nullptr);
    // Checked before joining, so that the later wait on the same call proves a change.
    EXPECT_FALSE(panel->IsVisibleChat());
    VBuilding* hall = Placed(BuildingsService::TOWN_HALL_ID);
    ASSERT_NE(hall, nullptr) << Host().LogText();
    Tap(*hall);
    auto* window = engine::Object::FindObjectOfType<GuildPresenter>(true);
    ASSERT_NE(window, nullptr);
    // The guilds of the player's language, the stand-in server's own guild first.
    engine::Transform* rows = window->transform()->Find("Window/Join Tab/Guilds Scroll/Guilds");
    ASSERT_NE(rows, nullptr);
    // Fetched before the wait, so the row must already exist; the polling then rereads the name of
    // this same row.
    engine::Transform* first = rows->GetChild(0);
    ASSERT_TRUE(Until([&] {
        return first->gameObject()->activeInHierarchy() &&
               first->Find("Name")->GetComponent<engine::Text>()->text() == "Dev Guild";
    })) << Host().LogText();

    engine::PointerEventData click(nullptr);
    first->Find("Join Button")->GetComponent<engine::Button>()->OnPointerClick(click);
    engine::Transform* card = window->transform()->Find("Window/Guild Tab");
    auto* guildTab = window->transform()->Find("Window/Tabs/Guild")->GetComponent<engine::Toggle>();
    ASSERT_TRUE(Until([&] {
        return guildTab->gameObject()->activeSelf() && guildTab->isOn() &&
               card->gameObject()->activeInHierarchy() &&
               card->Find("Name")->GetComponent<engine::Text>()->text() == "Dev Guild" &&
               panel->IsVisibleChat();
    })) << Host().LogText();
    EXPECT_FALSE(window->transform()->Find("Window/Tabs/Join")->gameObject()->activeSelf());
    EXPECT_EQ(card->Find("Members Count")->GetComponent<engine::Text>()->text(), "2/30");
    // The round trip comes before the record is read, and the exact count of 1 fails on a missing
    // subscription as well as on a doubled one.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    const std::vector<std::string> topics = server->TopicChanges();
    EXPECT_EQ(std::count(topics.begin(), topics.end(), "subscribe chat.guild_7"), 1);
}

}  // namespace
