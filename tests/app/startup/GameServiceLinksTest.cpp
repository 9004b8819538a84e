/*
 * Checks what GameServiceLinks::Connect joins together by comparing behaviour with and without it:
 * the guild lookup, the border sprites and the notices shown in a message box. Before the call the
 * interface knows of no guild and a notice only reaches the log. Afterwards both follow the
 * current state, so a changed guild cache or a destroyed box shows at the next use without
 * connecting again.
 */
#include "app/startup/GameServiceLinks.h"

#include <gtest/gtest.h>

#include "core/profile/ProfileService.h"
#include "core/profile/UserDialogs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/hooks/PlayerGuild.h"
#include "ui/items/ItemHelper.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

class GameServiceLinksTest : public engine::testing::EngineTest {};

TEST_F(GameServiceLinksTest, TheInterfaceSeesThePlayersCachedGuild) {
    EXPECT_FALSE(PlayerGuild::HasGuild());
    GameServiceLinks::Connect();
    EXPECT_FALSE(PlayerGuild::HasGuild()) << "no guild cached yet";
    GuildsGetGuildInfoResponse guild;
    guild.GuildId = 17;
    ProfileService::Instance().GuildCache = guild;
    EXPECT_TRUE(PlayerGuild::HasGuild());
    // A cached guild that carries NO_GUILD_ID counts as none, so a filled cache alone does not
    // make the player a member.
    ProfileService::Instance().GuildCache->GuildId = PlayerGuild::NO_GUILD_ID;
    EXPECT_FALSE(PlayerGuild::HasGuild());
}

TEST_F(GameServiceLinksTest, BorderSpritesComeFromTheAssetBundlesAndAMissingOneLeavesTheSlotEmpty) {
    GameServiceLinks::Connect();
    ItemHelper helper;  // asks for every border at once; none is in any bundle here
    // A few frames let the requests end. The sprite must then be null, without the missing border
    // causing a failure.
    RunFrames(3);
    EXPECT_EQ(helper.GetBorderSprite("rare"), nullptr);
}

TEST_F(GameServiceLinksTest, TheCoreServicesNoticesOpenTheScenesMessageBoxOnceConnected) {
    auto* box = ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");
    RunFrames(1);
    bool answered = false;
    // Not connected yet, so the box stays closed although the scene has one, and the notice's text
    // goes to the log.
    UserDialogs::Inform("Before").Subscribe([&](bool) { answered = true; });
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_TRUE(Host().HasLog("[UserDialogs] No message box for: Before"));

    GameServiceLinks::Connect();
    UserDialogs::Inform("After").Subscribe([&](bool) { answered = true; });
    EXPECT_TRUE(box->gameObject()->activeSelf());
    EXPECT_EQ(box->transform()->Find("Description")->gameObject()->GetComponent<engine::Text>()->text(),
              "After");
    // The yes button answers and closes the box; the answer comes once it has closed.
    box->OnClickYes();
    box->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([&] { return answered; }));

    // With the box gone, a connected notice falls back to the same log line as an unconnected one.
    engine::Object::Destroy(box->gameObject());
    RunFrames(1);
    UserDialogs::Inform("Gone");
    EXPECT_TRUE(Host().HasLog("[UserDialogs] No message box for: Gone"));
}

}  // namespace
