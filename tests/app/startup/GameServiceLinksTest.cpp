#include "app/startup/GameServiceLinks.h"

#include <gtest/gtest.h>

#include "core/profile/ProfileService.h"
#include "support/TestHost.h"
#include "ui/hooks/PlayerGuild.h"
#include "ui/items/ItemHelper.h"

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
    ProfileService::Instance().GuildCache->GuildId = PlayerGuild::NO_GUILD_ID;
    EXPECT_FALSE(PlayerGuild::HasGuild());
}

TEST_F(GameServiceLinksTest, BorderSpritesComeFromTheAssetBundlesAndAMissingOneLeavesTheSlotEmpty) {
    GameServiceLinks::Connect();
    ItemHelper helper;  // asks for every border at once; none is in any bundle here
    RunFrames(3);
    EXPECT_EQ(helper.GetBorderSprite("rare"), nullptr);
}

}  // namespace
