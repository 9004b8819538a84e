/*
 * Follows a promotion from the guild master's click to the changed rank in the member list. The
 * window is opened through the town hall, Ash's row opens a member card, and the card's officer
 * toggle is switched on. Ranks are always read back from the text of the rows and compared with
 * localized labels, so the checks cover what the player sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/TownRoad.h"
#include "core/text/LocalizationService.h"
#include "devserver/Switches.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "guild/GuildContent.h"
#include "guild/GuildPresenter.h"
#include "town/BuildingsService.h"
#include "town/VBuilding.h"

namespace {

class GuildMembersRoadTest : public road_test::TownRoadTest {
protected:
    // Both RankOf and the test's own search for Ash's row start from this list.
    static engine::Transform* Members(GuildPresenter& window) {
        return window.transform()->Find("Window/Guild Tab/Members Block/Members Scroll/Members");
    }
    // The rank shown on the row of the nick, empty when no row shows it.
    static std::string RankOf(GuildPresenter& window, const std::string& nick) {
        engine::Transform* list = Members(window);
        for (int i = 0; i < list->childCount(); ++i) {
            engine::Transform* row = list->GetChild(i);
            // An inactive row is passed over even when its text matches, and the first shown match
            // decides.
            if (row->gameObject()->activeSelf() &&
                row->Find("Name")->GetComponent<engine::Text>()->text() == nick)
                return row->Find("Status")->GetComponent<engine::Text>()->text();
        }
        return {};
    }
    // Builds the label's key from the id, so 5 looks up "guild_roleid_5", and the comparison holds
    // in whichever language is loaded.
    static std::string Rank(int id) {
        return LocalizationService::Instance().GetValue("guild_roleid_" + std::to_string(id));
    }
};

// The master promotes Ash to officer from Ash's card; the row shows the new rank once the
// server's guild change has come back.
TEST_F(GuildMembersRoadTest, AGuildMasterPromotesAMemberAndSeesTheNewRank) {
    devserver::Switches switches;
    switches.GuildMaster = true;
    ASSERT_NO_FATAL_FAILURE(BootToTown(switches));
    VBuilding* hall = Placed(BuildingsService::TOWN_HALL_ID);
    ASSERT_NE(hall, nullptr) << Host().LogText();
    Tap(*hall);
    auto* window = engine::Object::FindObjectOfType<GuildPresenter>(true);
    ASSERT_NE(window, nullptr);
    // The window being active is not enough: the list may still be unfilled, and RankOf then gives
    // an empty string.
    ASSERT_TRUE(Until([&] {
        return window->gameObject()->activeInHierarchy() && RankOf(*window, "Ash") == Rank(10);
    })) << Host().LogText();
    const std::string self = LocalizationService::Instance().GetValue("default_nick_localize");
    EXPECT_EQ(RankOf(*window, self), Rank(1));

    engine::Transform* list = Members(*window);
    engine::Transform* ash = nullptr;
    for (int i = 0; i < list->childCount() && !ash; ++i)
        if (list->GetChild(i)->Find("Name")->GetComponent<engine::Text>()->text() == "Ash")
            ash = list->GetChild(i);
    ASSERT_NE(ash, nullptr);
    ash->GetComponent<engine::Button>()->onClick().Invoke();
    // The card is looked up beside the window, under their common parent, and not inside it.
    engine::Transform* card = window->transform()->parent()->Find(GuildContent::MEMBER_CARD_NAME);
    ASSERT_TRUE(Until([&] { return card->gameObject()->activeInHierarchy(); })) << Host().LogText();
    auto* officer = card->Find("Window/Officer Toggle")->GetComponent<engine::Toggle>();
    ASSERT_TRUE(officer->gameObject()->activeSelf());
    // The toggle has to start off, or setting it on would change nothing and the later rank check
    // would mean little.
    EXPECT_FALSE(officer->isOn());
    officer->SetIsOn(true);

    // Ash goes from role 10 to role 5, while the player's own row must stay at role 1.
    ASSERT_TRUE(Until([&] { return RankOf(*window, "Ash") == Rank(5); })) << Host().LogText();
    EXPECT_TRUE(RunUntil([&] { return !card->gameObject()->activeInHierarchy(); })) << "the card closed";
    EXPECT_EQ(RankOf(*window, self), Rank(1));
}

}  // namespace
