/*
 * Holds the procedure table as macros that produce no code until a user passes its own macro as
 * OP, which is then expanded once per row, in row order. An argument stays one parenthesized group
 * until a helper such as KESTROM_ARGUMENT_PARAMETER opens it, so commas inside it do not split the
 * row. Row order fixes the order of the catalogue entries, and argument order fixes both the C++
 * signature and the order of the call's entries. The header includes only the loop macros: the
 * user supplies the standard types, and ServerCatalogue.cpp must also include the header of every
 * answer record named.
 */
#pragma once

#include "net/api/MacroLoop.h"

// The game server's procedures, each named once with its argument keys (in the order they
// travel), its argument types and its answer record. Everything about a procedure derives
// from these lines: the ServerRequest operations, the call builders of ServerCalls and the
// descriptions of ServerCatalogue.
//
// OP(Operation, "procedure", AnswerRecord, (Type, parameterName, "key")...)
// Types: Text (a JSON string, or null for std::nullopt), Int (32-bit), Flag, TextList.

// clang-format off
// The operations of ServerRequest.
#define KESTROM_SERVER_REQUESTS(OP) \
    /* Profile and client data */ \
    OP(ProfilePlayerStatus, "profile.player_status", ProfilePlayerStatusResponse) \
    OP(ProfileIsDebug, "profile.is_debug", ProfileIsDebugResponse) \
    OP(ProfileGetInfo, "profile.get_info", ProfileGetInfoResponse) \
    OP(ProfileSetProfileInfo, "profile.set_profile_info", BaseResponse, (Text, avatar, "avatar"), (Text, nick, "nick")) \
    OP(ProfileSetLocale, "profile.set_locale", BaseResponse, (Text, locale, "locale")) \
    OP(ProfileGetLocale, "profile.get_locale", ProfileGetLocaleResponse) \
    OP(ProfileGetClientData, "profile.get_client_data", ProfileGetClientDataResponse) \
    OP(ProfileSetClientData, "profile.set_client_data", BaseResponse, (Text, key, "key"), (Text, value, "value")) \
    /* Quests and achievements */ \
    OP(ProfileGetQuestsAndAchievements, "profile.get_quests_and_achievements", ProfileGetQuestsAndAchievementsResponse) \
    OP(ProfileGetQuestReward, "profile.get_quest_reward", ProfileGetQuestRewardResponse, (Text, qType, "q_type"), (Text, qid, "qid")) \
    OP(ProfileMissionQuestsIsQuestCompleted, "profile.mission_quests.is_quest_completed", ProfileMissionQuestsIsQuestCompletedResponse, (Text, qid, "qid")) \
    OP(ProfileAchievementsGet, "profile.achievements.get", ProfileAchievementsGetResponse) \
    OP(ProfileAchievementsGetReward, "profile.achievements.get_reward", ProfileAchievementsGetRewardResponse, (Text, qid, "qid")) \
    /* Mission map and mail */ \
    OP(ProfileMapGet, "profile.map.get", ProfileMapGetResponse) \
    OP(ProfileMapMarkerGet, "profile.map.marker_get", ProfileMapMarkerGetResponse, (Int, mapId, "map_id"), (Int, markerId, "marker_id")) \
    OP(ProfileMapBattleEnter, "profile.map.battle_enter", ProfileMapBattleEnterResponse, (TextList, fillCreatureList, "fill_creature_list"), (Int, mapId, "map_id"), (Int, markerId, "marker_id")) \
    OP(ProfileMailGet, "profile.mail.get", ProfileMailGetResponse) \
    OP(ProfileMailRead, "profile.mail.read", BaseResponse, (Text, messageId, "message_id")) \
    OP(ProfileMailTake, "profile.mail.take", BaseResponse, (Text, messageId, "message_id")) \
    OP(ProfileMailDelete, "profile.mail.delete", BaseResponse, (Text, messageId, "message_id")) \
    /* Creatures and items */ \
    OP(ProfileCreaturesCreatureSkillTree, "profile.creatures.creature_skill_tree", ProfileCreaturesCreatureSkillTreeResponse, (TextList, creaturesId, "creatures_id")) \
    OP(ProfileCreaturesCreatureUpgradeTalentNode, "profile.creatures.creature_upgrade_talent_node", BaseResponse, (Text, creatureId, "creature_id"), (Text, nodeId, "node_id")) \
    OP(ProfileCreaturesCreatureResetOne, "profile.creatures.creature_reset_one", BaseResponse, (Text, creatureId, "creature_id"), (Text, talentId, "talent_id")) \
    OP(ProfileCreaturesCreatureGradeUpgrade, "profile.creatures.creature_grade_upgrade", BaseResponse, (Text, creatureId, "creature_id")) \
    OP(ProfileCreaturesCreatureEvolve, "profile.creatures.creature_evolve", BaseResponse, (Text, creatureId, "creature_id")) \
    OP(ProfileCreaturesCreatureEquipItem, "profile.creatures.creature_equip_item", BaseResponse, (Text, creatureId, "creature_id"), (Int, slotId, "slot_id")) \
    OP(ProfileCreaturesCreatureDebugUpgradeMax, "profile.creatures.creature_debug_upgrade_max", BaseResponse, (Text, creatureId, "creature_id")) \
    OP(ProfileItemsGet, "profile.items.get", ProfileItemsGetResponse, (TextList, itemType, "item_type")) \
    OP(ProfileItemsCraftItem, "profile.items.craft_item", BaseResponse, (Text, receiptId, "receipt_id")) \
    OP(ProfileItemsMidas, "profile.items.midas", ProfileItemsMidasResponse) \
    OP(ProfileItemsSellItem, "profile.items.sell_item", BaseResponse, (Int, count, "count"), (Text, itemId, "item_id")) \
    /* Town, shop, daily reward, leaderboard */ \
    OP(ProfileTownView, "profile.town.view", ProfileTownViewResponse) \
    OP(ProfileTownUpgradeView, "profile.town.upgrade_view", ProfileTownUpgradeViewResponse) \
    OP(ProfileTownUpgradeBuilding, "profile.town.upgrade_building", BaseResponse, (Text, buildingId, "building_id"), (Int, priceId, "price_id")) \
    OP(ProfileShopBuyItem, "profile.shop.buy_item", ProfileShopBuyItemResponse, (Int, itemId, "item_id")) \
    OP(ProfileShopAdsReward, "profile.shop.ads_reward", BaseResponse, (Text, itemId, "item_id")) \
    OP(ProfileDailyRewardDailyRewardList, "profile.daily_reward.daily_reward_list", ProfileDailyRewardDailyRewardListResponse) \
    OP(ProfileDailyRewardDailyRewardTake, "profile.daily_reward.daily_reward_take", ProfileDailyRewardDailyRewardTakeResponse) \
    OP(LeaderboardTop, "leaderboard.top", LeaderboardTopResponse) \
    /* Battle, arena queue, test battles */ \
    OP(BattleBattleOnConnect, "battle.battle_on_connect", BattleBattleOnConnectResponse, (Text, battleId, "battle_id")) \
    OP(BattleBattleSkillUse, "battle.battle_skill_use", BaseResponse, (Text, battleId, "battle_id"), (Int, creatureSlot, "creature_slot"), (Int, creatureTeam, "creature_team"), (Int, skillIndex, "skill_index"), (Int, targetSlot, "target_slot"), (Int, targetTeam, "target_team")) \
    OP(BattleBattleScrollUse, "battle.battle_scroll_use", BaseResponse, (Text, battleId, "battle_id"), (Text, scrollId, "scroll_id"), (Int, targetSlot, "target_slot"), (Int, targetTeam, "target_team")) \
    OP(BattleBattleTurnEnd, "battle.battle_turn_end", BaseResponse, (Text, battleId, "battle_id")) \
    OP(BattleRestart, "battle.restart", BaseResponse, (Text, battleId, "battle_id")) \
    OP(BattleLeave, "battle.leave", BaseResponse, (Text, battleId, "battle_id")) \
    OP(BattleEnter, "battle.enter", BaseResponse, (Text, battleId, "battle_id")) \
    OP(ProfilePvpRandomEnter, "profile.pvp_random_enter", ProfilePvPStatusResponse, (TextList, teamList, "team_list")) \
    OP(PvpRandomExit, "pvp_random.exit", BaseResponse) \
    OP(ProfileTestBattlesGet, "profile.test_battles.get", ProfileTestBattlesGetResponse) \
    OP(ProfileTestBattlesBattleEnter, "profile.test_battles.battle_enter", ProfileTestBattlesBattleEnterResponse, (Text, testBattleId, "test_battle_id")) \
    OP(ProfileTestBattlesSetArena, "profile.test_battles.set_arena", BaseResponse, (Text, chosenArena, "chosen_arena")) \
    /* Guild and chat */ \
    OP(GuildsGuildsList, "guilds.guilds_list", GuildsListResponse, (Text, guildLang, "guild_lang"), (Text, guildName, "guild_name")) \
    OP(GuildsGuildsRatingList, "guilds.guilds_rating_list", GuildsRatingListResponse) \
    OP(GuildsGetGuildInfo, "guilds.get_guild_info", GuildsGetGuildInfoResponse) \
    OP(GuildsGuildCreateNameExist, "guilds.guild_create_name_exist", GuildCreateNameExistResponse, (Text, guildName, "guild_name")) \
    OP(GuildsGuildCreate, "guilds.guild_create", GuildsMemberJoinResponse, (Text, guildDesc, "guild_desc"), (Text, guildIcon, "guild_icon"), (Text, guildLang, "guild_lang"), (Text, guildName, "guild_name"), (Flag, guildOpen, "guild_open")) \
    OP(GuildsGuildChangeInfo, "guilds.guild_change_info", BaseResponse, (Text, guildDesc, "guild_desc"), (Text, guildIcon, "guild_icon"), (Text, guildLang, "guild_lang"), (Flag, guildOpen, "guild_open")) \
    OP(GuildsGuildMemberJoin, "guilds.guild_member_join", GuildsMemberJoinResponse, (Int, guildId, "guild_id")) \
    OP(GuildsGuildMemberLeave, "guilds.guild_member_leave", BaseResponse) \
    OP(GuildsGuildRoleSetOfficer, "guilds.guild_role_set_officer", BaseResponse, (Int, memberUid, "member_uid")) \
    OP(GuildsGuildRoleSetMaster, "guilds.guild_role_set_master", BaseResponse, (Int, memberUid, "member_uid")) \
    OP(GuildsGuildRoleSetMember, "guilds.guild_role_set_member", BaseResponse, (Int, memberUid, "member_uid")) \
    OP(GuildsGuildKick, "guilds.guild_kick", BaseResponse, (Int, memberUid, "member_uid")) \
    OP(ProfileGuildGetBossesList, "profile.guild.get_bosses_list", ProfileGuildGetBossesListResponse) \
    OP(ProfileGuildStartBossBattle, "profile.guild.start_boss_battle", ProfileGuildStartBossBattleResponse, (Int, bossId, "boss_id"), (TextList, fillCreatureList, "fill_creature_list")) \
    OP(ProfileGuildResetBossTimer, "profile.guild.reset_boss_timer", BaseResponse, (Int, bossId, "boss_id")) \
    OP(ProfileGuildDonateGuildPoints, "profile.guild.donate_guild_points", BaseResponse, (Int, guildPoints, "guild_points")) \
    OP(ChatGetChats, "chat.get_chats", ChatGetChatsResponse) \
    OP(ChatSendMessageToGuild, "chat.send_message_to_guild", BaseResponse, (Text, message, "message")) \
    /* World configuration */ \
    OP(WorldConfig, "world.config", WorldConfigResponse) \
    OP(WorldConfigVersion, "world.config_version", WorldConfigVersionResponse) \
    /* Developer tools */ \
    OP(ProfileDebugAddItem, "profile.debug.add_item", BaseResponse, (Int, count, "count"), (Text, type, "type")) \
    OP(ProfileDebugRemoveItem, "profile.debug.remove_item", BaseResponse, (Int, count, "count"), (Text, type, "type")) \
    OP(ProfileDebugBattleWon, "profile.debug.battle_won", ProfileDebugBattleWonResponse, (Int, mapId, "map_id"), (Int, markerId, "marker_id")) \
    OP(ProfileDebugResetProfile, "profile.debug.reset_profile", BaseResponse) \
    OP(ProfileDebugUnboundProfile, "profile.debug.unbound_profile", BaseResponse) \
    OP(ProfileDebugResetCompanyProgress, "profile.debug.reset_company_progress", BaseResponse, (Flag, dialogs, "dialogs"), (Flag, maps, "maps"), (Flag, quests, "quests"), (Flag, tutorial, "tutorial")) \
    OP(ProfileDebugAllMarkersAvailable, "profile.debug.all_markers_available", BaseResponse) \
    OP(ProfileDebugGetNewDailyQuests, "profile.debug.get_new_daily_quests", BaseResponse) \
    OP(ProfileDebugSetTestProgress, "profile.debug.set_test_progress", BaseResponse) \
    OP(ProfileDebugEnableDebugBuildingUpgrade, "profile.debug.enable_debug_building_upgrade", BaseResponse) \
    OP(ProfileDebugDisableDebugBuildingUpgrade, "profile.debug.disable_debug_building_upgrade", BaseResponse) \
    OP(ProfileDebugEnableDebugUnlockBuilding, "profile.debug.enable_debug_unlock_building", BaseResponse) \
    OP(ProfileDebugDisableDebugUnlockBuilding, "profile.debug.disable_debug_unlock_building", BaseResponse) \
    OP(ProfileDebugEnableDebugRepeatedMission, "profile.debug.enable_debug_repeated_mission", BaseResponse) \
    OP(ProfileDebugDisableDebugRepeatedMission, "profile.debug.disable_debug_repeated_mission", BaseResponse)

// The identity keys of account linking, shared by "link" and "account_change".
#define KESTROM_LINK_IDENTITY_ARGUMENTS \
    (Text, deviceId, "device_id"), (Text, gameCenterId, "game_center_id"), (Text, playGamesId, "play_games_id"), \
        (Text, standaloneId, "standalone_id"), (Text, userGuid, "user_guid"), (Text, userName, "user_name")

// Procedures that services call directly with their own arguments (account linking and
// the store receipt checks; the store decides which check is used).
#define KESTROM_DIRECT_PROCEDURES(OP)                                                                      \
    OP(Link, "link", LinkResponse, KESTROM_LINK_IDENTITY_ARGUMENTS)                                        \
    OP(AccountChange, "account_change", BaseResponse, KESTROM_LINK_IDENTITY_ARGUMENTS,                     \
       (Text, alternativeUid, "alternative_uid"))                                                          \
    OP(GplayIap, "gplay_iap", RecipeCheckResponse, (Int, uid, "uid"), (Text, receipt, "receipt"))          \
    OP(AmazonIap, "amazon_iap", RecipeCheckResponse, (Int, uid, "uid"), (Text, receipt, "receipt"))        \
    OP(SamsungIap, "samsung_iap", RecipeCheckResponse, (Int, uid, "uid"), (Text, receipt, "receipt"))      \
    OP(IosIap, "ios_iap", RecipeCheckResponse, (Int, uid, "uid"), (Text, receipt, "receipt"))

// clang-format on

// C++ parameter types of the argument types.
#define KESTROM_ARGUMENT_TYPE_Text std::optional<std::string>
// Neighbouring Int arguments have nothing but their position to tell them apart, so swapping them
// still compiles. ProfileMapMarkerGet takes mapId and then markerId, and BattleBattleSkillUse
// takes five in a row after the battle id: creatureSlot, creatureTeam, skillIndex, targetSlot,
// targetTeam. Reordering the arguments of a row therefore silently changes the meaning of existing
// calls that pass plain numbers.
#define KESTROM_ARGUMENT_TYPE_Int int
// Kept apart from Int so that ToArgument(bool) is chosen and the value stays a boolean. Without
// that overload a bool would be promoted to int, and true would be passed on as 1. Flags in a row
// are told apart by position only: ProfileDebugResetCompanyProgress(true, false, false, false)
// sets dialogs and leaves maps, quests and tutorial false.
#define KESTROM_ARGUMENT_TYPE_Flag bool
// Unlike Text, a list has no null form: a caller with nothing to pass gives an empty vector, and
// ToArgument hands it on as a vector. A further type word needs more than a line here. It also
// needs an enumerator of the same name in ServerCatalogue::ArgumentKind, and a ToArgument overload
// in ServerCalls.cpp if none accepts its C++ type as intended. The first two are found by pasting
// or inserting the word itself, so the spelling must match exactly.
#define KESTROM_ARGUMENT_TYPE_TextList std::vector<std::string>

// Helpers that the users of the tables expand per argument.
#define KESTROM_ARGUMENT_PARAMETER(ctx, argument) KESTROM_ARGUMENT_PARAMETER_I argument
// Pastes the type word onto the prefix to find the C++ type: for ProfileItemsSellItem, (Int,
// count, "count") gives int count and (Text, itemId, "item_id") gives std::optional<std::string>
// itemId. An unknown word leaves an undeclared type name in the parameter list, which stops the
// build. The result carries no comma, so users expand it through KESTROM_FOR_EACH_LIST, while
// KESTROM_CALL_ENTRY brings its own comma and goes through KESTROM_FOR_EACH. Parameters are taken
// by value, which lets the generated bodies move from them.
#define KESTROM_ARGUMENT_PARAMETER_I(Type, name, key) KESTROM_ARGUMENT_TYPE_##Type name
// The argument arrives with its parentheses, so writing it straight after the helper's name forms
// a macro call when the text is scanned again: KESTROM_ARGUMENT_NAME_I (Text, qid, "qid") then
// yields qid. Putting parentheses around it here would pass the whole group as a single argument
// and break the expansion. The ctx parameter is ignored; the loops in ServerCalls and
// ServerCatalogue pass _ for it. Shared groups work as well, since KESTROM_LINK_IDENTITY_ARGUMENTS
// is expanded before the loop sees it, giving Link six arguments and AccountChange seven.
#define KESTROM_ARGUMENT_NAME(ctx, argument) KESTROM_ARGUMENT_NAME_I argument
// Yields the C++ identifier, not the key that is sent: (Text, qType, "q_type") gives qType.
// Renaming it affects only C++ code, while editing the key changes the call itself. Within a row
// each name must be unique, because all of them become parameters of one function. A name that
// equals a macro parameter is harmless, as in (Text, key, "key"): parameters are substituted in
// one pass, so name becomes key and is not replaced again by the string.
#define KESTROM_ARGUMENT_NAME_I(Type, name, key) name
// For (Text, nick, "nick") this gives std::move(nick), handing over the string's buffer instead of
// copying it; for Int and Flag a move is just a copy. It belongs in a body whose parameters were
// declared by KESTROM_ARGUMENT_PARAMETER, and each parameter should be expanded this way once, as
// its last use. A Text that has been moved from still reports that it holds a value, but the
// content of its string is unspecified, so testing it afterwards does not show that it was given
// away.
#define KESTROM_ARGUMENT_MOVED(ctx, argument) std::move(KESTROM_ARGUMENT_NAME(ctx, argument))
