/*
 * Converts recorded server answers and pushed events from JSON fixtures into typed records and
 * compares chosen members with the values expected. Tests load their fixtures themselves and share
 * no state, so they can run in any order. Entries are picked by name: Answer sends a procedure's
 * answer through BaseResponse::Parse, while Event gives the entry straight to
 * RecordJson::FromJson. Many checks sit where a reader could lose something, such as empty against
 * absent, negative, fractional or very large values. The last two tests compare whole records,
 * once read from text and once written out and read back.
 */
#include "support/RecordFixture.h"

#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/ChatEventsResponse.h"
#include "net/api/ChatGetChatsResponse.h"
#include "net/api/GuildCreateNameExistResponse.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/GuildsListResponse.h"
#include "net/api/GuildsMemberJoinResponse.h"
#include "net/api/GuildsRatingListResponse.h"
#include "net/api/LeaderboardTopResponse.h"
#include "net/api/ProfileAchievementsGetResponse.h"
#include "net/api/ProfileAchievementsGetRewardResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileDailyRewardDailyRewardListResponse.h"
#include "net/api/ProfileEventsResponse.h"
#include "net/api/ProfileGetClientDataResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "net/api/ProfileGuildGetBossesListResponse.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileItemsMidasResponse.h"
#include "net/api/ProfileMailGetResponse.h"
#include "net/api/ProfileMapGetResponse.h"
#include "net/api/ProfileMapMarkerGetResponse.h"
#include "net/api/ProfileMissionQuestsIsQuestCompletedResponse.h"
#include "net/api/ProfilePlayerStatusResponse.h"
#include "net/api/ProfilePvPStatusResponse.h"
#include "net/api/ProfileTestBattlesGetResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/SubclassSlotExt.h"
#include "net/api/WorldConfigResponse.h"
#include "net/api/WorldConfigVersionResponse.h"

#include <gtest/gtest.h>
#include <boost/json/serialize.hpp>

#include <string>

namespace {

// Each family's fixture maps an answer's name to what the server sends for it.
class RecordFixtures : public ::testing::Test {
protected:
    // Takes the route of a procedure's answer. Parse accepts the record inside an array, which the
    // WorldConfiguration test spells out by wrapping a bare record in a one-element array. A name
    // missing from the fixture makes at() throw, so the test fails instead of checking a default
    // record.
    template <class T>
    static T Answer(const boost::json::value& fixture, const char* name) {
        return BaseResponse::Parse<T>(fixture.at(name));
    }
    // Takes the route of a pushed event, whose entry is the bare record, so Parse and its array
    // are left out. T has to be named by the caller, because it appears only in the return type.
    template <class T>
    static T Event(const boost::json::value& fixture, const char* name) {
        return RecordJson::FromJson<T>(fixture.at(name));
    }
};

TEST_F(RecordFixtures, CommonShortAnswers) {
    const auto f = LoadRecordFixture("common.json");

    const auto status = Answer<ProfilePlayerStatusResponse>(f, "profile.player_status");
    EXPECT_EQ(status.BattleId, "b-5512");
    EXPECT_TRUE(status.WinFlag);
    // The size is asserted rather than expected, since indexing a vector beyond its end is
    // undefined; the test stops here if the list came out short.
    ASSERT_EQ(status.Reward.size(), 3u);
    EXPECT_EQ(status.Reward[0].Id, "gold");
    EXPECT_EQ(status.Reward[0].Count, 150);
    EXPECT_EQ(status.Reward[1].Count, 0);  // absent count
    // The same procedure has a second entry under a longer name. Without a battle the members read
    // as empty text, an empty list and false, and parsing does not fail.
    const auto idle = Answer<ProfilePlayerStatusResponse>(f, "profile.player_status without battle");
    EXPECT_TRUE(idle.BattleId.empty());
    EXPECT_TRUE(idle.Reward.empty());
    EXPECT_FALSE(idle.WinFlag);

    EXPECT_TRUE(Answer<ProfileIsDebugResponse>(f, "profile.is_debug").Debug);
    EXPECT_EQ(Answer<ProfileGetLocaleResponse>(f, "profile.get_locale").Locale, "ru");
    const auto data = Answer<ProfileGetClientDataResponse>(f, "profile.get_client_data").ClientData;
    EXPECT_EQ(data.size(), 3u);
    // The stored value is itself JSON text. It has to come back as the same string, quotes and
    // brackets included, not as a parsed list.
    EXPECT_EQ(data.at("LAST_TEAM"), R"(["c_fairy","c_golem"])");
    // A key stored with empty text keeps its entry; had the reader dropped it, at() would throw.
    EXPECT_EQ(data.at("EMPTY"), "");
    const auto items = Answer<ProfileItemsGetResponse>(f, "profile.items.get").Reward;
    ASSERT_EQ(items.size(), 3u);
    // 2147483647 is the largest 32-bit signed value and must arrive unchanged.
    EXPECT_EQ(items[0].Count, 2147483647);
    // A negative count is passed on as it came, neither clamped to 0 nor rejected.
    EXPECT_EQ(items[2].Count, -3);
    EXPECT_EQ(Answer<ProfileItemsMidasResponse>(f, "profile.items.midas").WinIndex, 5);
    const auto tests = Answer<ProfileTestBattlesGetResponse>(f, "profile.test_battles.get");
    // Vector equality covers length and order, so "cave" before "forest" would fail.
    EXPECT_EQ(tests.Arenas, (std::vector<std::string>{"forest", "cave"}));
    EXPECT_EQ(tests.ChosenArena, "cave");
    EXPECT_EQ(tests.TestBattles.size(), 3u);
    // The whole record is compared with a default-built one, so a member that read as anything but
    // its default would fail the check.
    EXPECT_EQ(Answer<ProfileMapMarkerGetResponse>(f, "profile.map.marker_get"),
              ProfileMapMarkerGetResponse{});
    EXPECT_TRUE(
        Answer<ProfileMissionQuestsIsQuestCompletedResponse>(f, "profile.mission_quests.is_quest_completed")
            .QuestCompleted);
    EXPECT_EQ(Answer<ProfilePvPStatusResponse>(f, "profile.pvp_random_enter").BattleId, "");
    EXPECT_EQ(Answer<WorldConfigVersionResponse>(f, "world.config_version").Version, "2024.03.17-2");
}

// Covers three nested answers: the profile, the skill trees of two creatures and a battle with two
// players. The references taken below point into the parsed records, which is why those are kept
// as named locals.
TEST_F(RecordFixtures, ProfileCreaturesAndBattle) {
    const auto f = LoadRecordFixture("profile.json");

    const auto info = Answer<ProfileGetInfoResponse>(f, "profile.get_info");
    EXPECT_EQ(info.GuildId, -1);
    EXPECT_EQ(info.GuildRankId, 999);
    EXPECT_EQ(info.BuildingLimits.AvailableChests.size(), 2u);
    EXPECT_EQ(info.BuildingLimits.MaxCraftGradeItem, "rare");
    EXPECT_EQ(info.BuildingLimits.MaxTalents, 12);
    // 3.5 and 0.0 have exact binary forms, so plain equality works here. The zero entry also shows
    // that a subscription at 0 stays in the map.
    EXPECT_EQ(info.SubscriptionStatus.at("sub_week"), 3.5);
    EXPECT_EQ(info.SubscriptionStatus.at("sub_month"), 0.0);
    EXPECT_EQ(info.User.Uid, 100234);
    EXPECT_EQ(info.User.Nick, "");
    EXPECT_EQ(info.VipInfo.Level, 2);
    // Only the server's -1 means no guild; an absent id reads 0.
    EXPECT_EQ(Answer<ProfileGetInfoResponse>(f, "profile.get_info without guild").GuildId, 0);

    const auto tree =
        Answer<ProfileCreaturesCreatureSkillTreeResponse>(f, "profile.creatures.creature_skill_tree");
    ASSERT_EQ(tree.CreaturesTownInfo.size(), 2u);
    const auto& fairy = tree.CreaturesTownInfo[0];
    ASSERT_EQ(fairy.Activeskills.size(), 2u);
    EXPECT_TRUE(fairy.Activeskills[0].SimpleMode);
    EXPECT_TRUE(fairy.Activeskills[1].IsPassive);
    // Equal variants must hold the same alternative as well as the same value. The number is
    // therefore spelled as int64_t and the text as std::string, to match what the reader stores
    // for a JSON integer and a JSON string.
    EXPECT_EQ(fairy.Activeskills[0].Description[0].Params[0],
              (std::vector<DescriptionParam>{std::int64_t{120}, std::string("water")}));
    EXPECT_EQ(fairy.BaseCriticalchance, 5);
    // EXPECT_FLOAT_EQ allows four units in the last place, which absorbs the rounding of a decimal
    // JSON number into a float.
    EXPECT_FLOAT_EQ(fairy.BaseCriticaldamagemultiplier, 1.5f);
    EXPECT_EQ(fairy.CostReset.One.Id, "crystal");
    EXPECT_EQ(fairy.CostReset.PercentReturn, 80);
    // An unfilled slot has empty text in Equip and still names the item it requires.
    EXPECT_EQ(fairy.CurrentGradeSlots[1].Equip, "");
    EXPECT_EQ(fairy.CurrentGradeSlots[1].RequiredItem, "amulet_2");
    // Dereferencing an empty optional is undefined, so its presence is asserted before the count
    // is read.
    ASSERT_TRUE(fairy.Evolution.Spend.has_value());
    EXPECT_EQ(fairy.Evolution.Spend->Count, 30);
    // The third grade is an empty list and must keep its place: the result has three grades, not
    // two.
    EXPECT_EQ(fairy.Grades, (std::vector<std::vector<std::string>>{{"ring_1", "amulet_2"}, {"ring_3"}, {}}));
    ASSERT_EQ(fairy.NodeData.size(), 2u);
    EXPECT_EQ(fairy.NodeData[0].BranchPosition.X, 1);
    EXPECT_EQ(fairy.NodeData[1].Demand[0].Y, 0);
    EXPECT_EQ(fairy.NodeData[1].BranchPosition.Y, 1);
    EXPECT_EQ(fairy.Resistance[0].Base, -10);
    // Only the points left over are checked, so the fixture may hold any pair of values that lie 5
    // apart.
    EXPECT_EQ(fairy.Talent.PointMax - fairy.Talent.PointUsed, 5);
    EXPECT_EQ(fairy.TalentsBranch.size(), 2u);
    // A null spend means no further evolution, which an empty cost would not say.
    EXPECT_FALSE(tree.CreaturesTownInfo[1].Evolution.Spend.has_value());

    const auto battle = Answer<BattleBattleOnConnectResponse>(f, "battle.battle_on_connect");
    EXPECT_EQ(battle.Arena, "arena_forest");
    EXPECT_EQ(battle.TurnPlayer, 100234);
    EXPECT_EQ(battle.Dialogs[1].ShowTime, "win");
    ASSERT_EQ(battle.PlayerData.size(), 2u);
    const auto& me = battle.PlayerData[0];
    ASSERT_TRUE(me.BattleControl.has_value());
    EXPECT_EQ(me.BattleControl->BattleScrolls[0].Targets.size(), 2u);
    EXPECT_TRUE(me.BattleControl->Skills[0].DisableMana);
    // A slot is two numbers, which ToSlotString joins with an underscore; comparing the string
    // checks both at once.
    EXPECT_EQ(SubclassSlotExt::ToSlotString(me.BattleControl->Skills[0].Targets[0]), "2_2");
    const auto& creature = me.BattleCreatures[0];
    EXPECT_EQ(SubclassSlotExt::ToSlotString(*creature.Slot), "1_0");
    EXPECT_EQ(*creature.SkillsCanCast, (std::vector<bool>{true, false}));
    EXPECT_EQ(creature.StatusEffects->at(0).UniqueId, 9001);
    // -1 is handed on as a value of its own and is not turned into 0 turns.
    EXPECT_EQ(creature.StatusEffects->at(0).Turns, -1);
    EXPECT_FLOAT_EQ(creature.Criticaldamagemultiplier, 1.75f);
    // Only the first player's entry carries BattleControl. The second must come out as an empty
    // optional, not as a control with empty lists.
    EXPECT_FALSE(battle.PlayerData[1].BattleControl.has_value());
    // A creature at zero health stays in the list.
    EXPECT_EQ(battle.PlayerData[1].BattleCreatures[0].Health, 0);
}

// Goes through the answers about a player's progress and then the pushed player events, which
// share one fixture file. Answers and events are stored differently there, so an entry must be
// read with the matching helper.
TEST_F(RecordFixtures, QuestsMapMailTownAndPlayerEvents) {
    const auto f = LoadRecordFixture("progress.json");

    const auto quests =
        Answer<ProfileGetQuestsAndAchievementsResponse>(f, "profile.get_quests_and_achievements");
    ASSERT_TRUE(quests.AchievementGroups.has_value());
    EXPECT_EQ(quests.AchievementGroups->at(0).Group, "battles");
    EXPECT_EQ(quests.Achievements[0].ReachValue, 10);
    EXPECT_EQ(quests.DailyOrder[0].Qid, "order_wood_3");  // orders carry the quest members
    EXPECT_TRUE(quests.DailyOrder[0].Tasks[0].Completed);
    EXPECT_EQ(quests.DailyOrderResetTime, 43170);
    EXPECT_EQ(quests.DailyQuest[0].QuestIndex, 2);
    EXPECT_EQ(quests.DailyQuest[0].Tasks[0].TaskLocations.FromBuilding[0], "statue");
    // An entry with an empty Qid still holds its place in the list and its time to reset, so the
    // list length alone does not tell how many quests are open.
    EXPECT_EQ(quests.DailyQuest[1].Qid, "");
    EXPECT_EQ(quests.DailyQuest[1].TimeToReset, 1200);
    const auto& mission = quests.MissionQuest[0];
    EXPECT_EQ(mission.Qid, "helping_ice_fairy");
    EXPECT_TRUE(mission.IsCompleted);
    EXPECT_EQ(mission.Tasks[0].TaskLocations.FromMissions[0].MissionId, 4);
    EXPECT_EQ(mission.Dialogs[1].ShowTime, "finish");
    // Absent groups are kept apart from an empty list: the cache keeps what it holds.
    EXPECT_FALSE(Answer<ProfileAchievementsGetResponse>(f, "profile.achievements.get without groups")
                     .AchievementGroups);
    // This answer holds a single achievement instead of a list, so IsRewarded is reached without
    // an index.
    EXPECT_TRUE(Answer<ProfileAchievementsGetRewardResponse>(f, "profile.achievements.get_reward")
                    .Achievements.IsRewarded);

    const auto map = Answer<ProfileMapGetResponse>(f, "profile.map.get");
    EXPECT_EQ(map.Company[0].Markers[1].Pass, false);
    EXPECT_TRUE(map.Company[1].IsDebugRepeated);

    const auto mail = Answer<ProfileMailGetResponse>(f, "profile.mail.get").Mail;
    // Timestamps need 64 bits: this one is far above 2147483647. The next is 2^53 + 1, which a
    // detour through double would round to 9007199254740992.
    EXPECT_EQ(mail[0].Timestamp, 1718000000123LL);
    EXPECT_EQ(mail[1].Timestamp, 9007199254740993LL);  // exact beyond a double's integers
    // Cyrillic text has to pass through the reader byte for byte; the literal matches when source
    // and fixture use the same encoding.
    EXPECT_EQ(mail[0].MailContent[1].From, "Поддержка");
    EXPECT_TRUE(mail[1].Reward.empty());

    const auto town = Answer<ProfileTownViewResponse>(f, "profile.town.view");
    EXPECT_TRUE(town.Buildings[0].Locked.Description.empty());  // open
    EXPECT_EQ(town.Buildings[1].Locked.Description.size(), 1u);
    EXPECT_EQ(town.Decorations[0].Prefab, "deco_fountain_big");
    const auto upgrades = Answer<ProfileTownUpgradeViewResponse>(f, "profile.town.upgrade_view").TownUpgrades;
    ASSERT_TRUE(upgrades[0].BuildingUpgrade.has_value());
    EXPECT_EQ(upgrades[0].BuildingUpgrade->Spend[1].Count, 40);
    // Conditions and their check results are parallel lists, so their lengths must agree. The next
    // check fixes the results at two, which fixes the conditions at two as well.
    EXPECT_EQ(upgrades[0].BuildingUpgrade->UpgradeCondition.size(),
              upgrades[0].BuildingUpgrade->UpgradeConditionCheck.size());
    EXPECT_EQ(upgrades[0].BuildingUpgrade->UpgradeConditionCheck, (std::vector<bool>{true, false}));
    // A building with nothing to upgrade stays in the list, and its missing upgrade is an empty
    // optional.
    EXPECT_FALSE(upgrades[1].BuildingUpgrade.has_value());

    const auto daily =
        Answer<ProfileDailyRewardDailyRewardListResponse>(f, "profile.daily_reward.daily_reward_list");
    EXPECT_EQ(daily.DailyRewards[0].Flag, "");
    EXPECT_TRUE(daily.DailyRewards[1].IsChestKey);
    EXPECT_EQ(daily.CurrentDay, 3);
    const auto top = Answer<LeaderboardTopResponse>(f, "leaderboard.top");
    // Near 86400 a float still resolves steps of 1/128, so the half second is kept exactly.
    EXPECT_FLOAT_EQ(top.TimeLeft, 86399.5f);
    EXPECT_EQ(top.TopPlayers[1].Uid, 56);
    EXPECT_EQ(top.PrevTournamentReward[0].Count, 40);

    // One record type serves every player event read here. Type tells them apart, and each check
    // looks at the member that belongs to its event.
    const auto questsEvent = Event<ProfileEventsResponse>(f, "player event QuestsChanges");
    EXPECT_EQ(questsEvent.Type, "QuestsChanges");
    EXPECT_TRUE(questsEvent.DailyQuest[0].IsCompleted);
    EXPECT_EQ(questsEvent.MissionQuest[0].Qid, "helping_stone_golem");
    const auto guildEvent = Event<ProfileEventsResponse>(f, "player event guild_change");
    ASSERT_TRUE(guildEvent.Guild.has_value());
    EXPECT_EQ(guildEvent.Guild->GuildName, "Night Owls");
    // After leaving a guild the event still parses, with Guild empty; the guild_change event above
    // fills it.
    EXPECT_FALSE(Event<ProfileEventsResponse>(f, "player event guild left").Guild.has_value());
    EXPECT_EQ(Event<ProfileEventsResponse>(f, "player event MailChanges").Mail[0].Timestamp, -1);
    EXPECT_EQ(Event<ProfileEventsResponse>(f, "player event CreaturesAdd").CreaturesTownInfo[0].Id, "c_wolf");
    // A missing type does not make the reader throw, so code that switches on Type must expect
    // empty text.
    EXPECT_EQ(Event<ProfileEventsResponse>(f, "player event without type").Type, "");
}

// Checks guild answers, the boss list and chat, including both kinds of pushed chat event.
TEST_F(RecordFixtures, GuildAndChat) {
    const auto f = LoadRecordFixture("guild.json");

    const auto name = Answer<GuildCreateNameExistResponse>(f, "guilds.guild_create_name_exist");
    // The two flags are independent: here the name is not in use and is refused all the same, so
    // Exist alone does not show that a name can be taken.
    EXPECT_FALSE(name.Exist);
    EXPECT_TRUE(name.Incorrect);
    EXPECT_EQ(Answer<GuildsMemberJoinResponse>(f, "guilds.guild_member_join").GuildRankId, 999);

    const auto guild = Answer<GuildsGetGuildInfoResponse>(f, "guilds.get_guild_info");
    EXPECT_EQ(guild.GuildId, 31);
    EXPECT_FALSE(guild.GuildIsOpen);
    EXPECT_EQ(guild.ToLevelGuildPoints - guild.CurrentGuildPoints, 580);
    ASSERT_EQ(guild.GuildMembersList.size(), 3u);
    EXPECT_EQ(guild.GuildMembersList[0].PvpRandomElo, 1432);
    EXPECT_EQ(guild.GuildMembersList[2].GuildRankId, 999);

    const auto list = Answer<GuildsListResponse>(f, "guilds.guilds_list").Guilds;
    // The second guild is full, with as many members as its capacity; the fixture's exact number
    // does not matter.
    EXPECT_EQ(list[1].GuildMembers, list[1].GuildCapacity);
    EXPECT_EQ(list[0].GuildPvpRank, 40);
    EXPECT_EQ(Answer<GuildsRatingListResponse>(f, "guilds.guilds_rating_list").RatingGuildInfo[0].GuildRating,
              98211);

    const auto bosses = Answer<ProfileGuildGetBossesListResponse>(f, "profile.guild.get_bosses_list");
    // 5400.25 is exact in binary, so no tolerance is needed.
    EXPECT_EQ(bosses.ResetTime, 5400.25);
    EXPECT_EQ(bosses.Bosses[0].ResetCost.Count, 30);
    EXPECT_FALSE(bosses.Bosses[1].IsAvailable);
    EXPECT_EQ(bosses.Bosses[1].UnlockLabel[0].Key[0], "boss_unlock_level");

    const auto chats = Answer<ChatGetChatsResponse>(f, "chat.get_chats");
    EXPECT_EQ(chats.MaxMessageSize, 140);
    const auto& chat = chats.Chats[0];
    EXPECT_EQ(chat.ChatId, "guild_31");
    EXPECT_EQ(chat.Messages[0].Time, 1718000000456LL);
    // FromMe is compared with 1 because it is a number here, not a bool.
    EXPECT_EQ(chat.Messages[0].FromMe, 1);
    EXPECT_EQ(chat.Messages[0].UserInfo.Uid, 100234);
    EXPECT_EQ(chat.Notifications[0].Code, 1);
    // Parameters are lists within a list, hence the two indexes. std::get throws if the variant
    // holds another alternative, so a parameter read as a number also fails the test.
    EXPECT_EQ(std::get<std::string>(chat.Notifications[0].NotificationMsg[0].Params[0][0]), "Ash");

    // A chat event fills either Message or Notification. Both events check the filled side and the
    // empty one, so a reader that built a default record for the absent side would be caught.
    const auto message = Event<ChatEventsResponse>(f, "chat event message");
    ASSERT_TRUE(message.Message.has_value());
    EXPECT_FALSE(message.Notification.has_value());
    EXPECT_EQ(message.Message->Message, "gg");
    const auto notice = Event<ChatEventsResponse>(f, "chat event notification");
    EXPECT_FALSE(notice.Message.has_value());
    ASSERT_TRUE(notice.Notification.has_value());
    EXPECT_EQ(notice.Notification->Time, 1718000002000LL);
}

// Reads the configuration as a bare record and then checks samples from its many sections.
TEST_F(RecordFixtures, WorldConfiguration) {
    const auto json = LoadRecordFixture("world_config.json");
    const auto config = RecordJson::FromJson<WorldConfigResponse>(json);
    // The procedure "world.config" answers with the same record.
    EXPECT_EQ(BaseResponse::Parse<WorldConfigResponse>(boost::json::array{json}), config);

    EXPECT_EQ(config.Version, "2024.03.17-2");
    EXPECT_EQ(config.AdsRewarded[0].CountReward, 5);
    EXPECT_EQ(config.BuildingBonuses[0].Type, "sum");
    EXPECT_EQ(config.Chests[0].ChestDescription[1].Rarity, "epic");
    const auto& ring = config.ConsumableItems[0];
    EXPECT_EQ(ring.Types, (std::vector<std::string>{"item", "wear"}));
    EXPECT_EQ(ring.DropDesc, "");
    EXPECT_EQ(ring.LightingResistance, 2);
    EXPECT_EQ(ring.FromMissions[1].MapId, 2);
    EXPECT_EQ(ring.Reward.Id, "ring_1");
    EXPECT_EQ(config.CreaturesTemplate[0].SoulItem, "c_fairy_soul");
    EXPECT_EQ(config.CreaturesTemplate[0].Activeskills[0].ManaCost, 3);
    EXPECT_FLOAT_EQ(config.GuildInfo.GuildDonateFactor, 0.5f);
    EXPECT_EQ(config.GuildInfo.GuildDepending.GuildChests.size(), 2u);
    // Guild chests are keyed by chest name instead of being listed, so at() also proves that the
    // key exists.
    EXPECT_EQ(config.GuildInfo.GuildDepending.GuildChests.at("chest_guild_big").Level, 5);
    EXPECT_EQ(config.Hints.Lose.size(), 2u);
    EXPECT_EQ(config.Midas.Reward[2].Count, 1000);
    // Three missions are needed, because they cover a present, a null and an absent path.
    ASSERT_EQ(config.Missions.size(), 3u);
    const auto& mission = config.Missions[0];
    EXPECT_FLOAT_EQ(mission.Position.Z, -3.25f);
    EXPECT_FLOAT_EQ(mission.ParentPosition.Y, 2.0f);
    ASSERT_TRUE(mission.Path.has_value());
    EXPECT_FLOAT_EQ(mission.Path->at(1).Z, -1.5f);
    EXPECT_TRUE(mission.Opponents[0].IsBoss);
    // An open team place without a creature has empty text as its id, while a closed one is marked
    // by Locked.
    EXPECT_EQ(mission.Team[0].CreatureId, "");
    EXPECT_TRUE(mission.Team[1].Locked);
    EXPECT_FALSE(config.Missions[1].Path.has_value());  // null path
    EXPECT_FALSE(config.Missions[2].Path.has_value());  // absent path
    EXPECT_EQ(config.Products.CrystalPacks[0].ProductsId.Samsung, "ss.crystals500");
    EXPECT_EQ(config.Products.Subscriptions[0].TimeToRebuy, 1);
    // A store without a product id reads as empty text and the product itself remains.
    EXPECT_EQ(config.Products.Subscriptions[0].ProductsId.Ios, "");
    EXPECT_EQ(config.Recipes[1].Type, (std::vector<std::string>{"decoration"}));
    EXPECT_EQ(config.Scrolls[0].Mana, 3);
    EXPECT_EQ(config.Shop[0].Id, 17);
    EXPECT_EQ(config.Shop[0].Spend.Count, 90);
    EXPECT_EQ(config.Translation[1].LanguageValues.at("item_gold"), "Золото");
}

// FromJsonText and FromJson must agree on every member that record equality compares. The text is
// made from the loaded value, so both readers start from the same data.
TEST_F(RecordFixtures, WorldConfigurationReadStraightFromItsText) {
    const auto value = LoadRecordFixture("world_config.json");
    EXPECT_EQ(RecordJson::FromJsonText<WorldConfigResponse>(boost::json::serialize(value)),
              RecordJson::FromJson<WorldConfigResponse>(value));
}

// Writes the world configuration, a battle answer and a guild event to JSON and reads them back.
// Records are compared, not JSON, so the written form need not look like the fixture.
TEST_F(RecordFixtures, EveryFixtureWritesBackToWhatItRead) {
    const auto world = RecordJson::FromJson<WorldConfigResponse>(LoadRecordFixture("world_config.json"));
    EXPECT_EQ(RecordJson::FromJson<WorldConfigResponse>(RecordJson::ToJson(world)), world);
    const auto profile = LoadRecordFixture("profile.json");
    const auto battle = Answer<BattleBattleOnConnectResponse>(profile, "battle.battle_on_connect");
    EXPECT_EQ(RecordJson::FromJson<BattleBattleOnConnectResponse>(RecordJson::ToJson(battle)), battle);
    const auto events = LoadRecordFixture("progress.json");
    const auto guildEvent = Event<ProfileEventsResponse>(events, "player event guild_change");
    // The written value is kept in a variable because the order checks below refer into it.
    const auto written = RecordJson::ToJson(guildEvent);
    EXPECT_EQ(RecordJson::FromJson<ProfileEventsResponse>(written), guildEvent);
    // Fields leave in declaration order, the base's first.
    const auto& object = written.as_object();
    EXPECT_EQ(object.begin()->key(), "code");
    // Boost.JSON iterates an object in insertion order, so the fourth key shows that three others
    // were written before "achievements".
    EXPECT_EQ((object.begin() + 3)->key(), "achievements");
}

}  // namespace
