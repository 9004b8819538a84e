#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/RecordTypes.h"
#include "net/api/SubclassBuildingLimits.h"
#include "net/api/SubclassUser.h"
#include "net/api/SubclassVipInfo.h"

// Answer of "profile.get_info"; the player-event service keeps it as the profile cache.
struct ProfileGetInfoResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileGetInfoResponse, BaseResponse,
        (SubclassBuildingLimits, BuildingLimits, "building_limits"),
        (int, GuildId, "guild_id"),
        (int, GuildLevel, "guild_level"),
        (int, GuildRankId, "guild_rank_id"),
        (int, PvpRandomBattles, "pvp_random_battles"),
        (int, PvpRandomElo, "pvp_random_elo"),
        (int, PvpRandomPosition, "pvp_random_position"),
        (StringMap<double>, SubscriptionStatus, "subscription_status"),
        (SubclassUser, User, "user"),
        (SubclassVipInfo, VipInfo, "vip_info"))
    // clang-format on
};
