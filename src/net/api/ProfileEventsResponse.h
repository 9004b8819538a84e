#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassAchievements.h"
#include "net/api/SubclassCompany.h"
#include "net/api/SubclassCreaturesTownInfo.h"
#include "net/api/SubclassDailyOrder.h"
#include "net/api/SubclassDailyQuest.h"
#include "net/api/SubclassMail.h"
#include "net/api/SubclassMissionQuest.h"

#include <optional>
#include <string>
#include <vector>

// The payload of an event on the player topic "player." + MainServerService::UserId. Events are not answers,
// so no code test applies; "type" says which other member carries the change.
struct ProfileEventsResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileEventsResponse, BaseResponse,
        (std::vector<SubclassAchievements>, Achievements, "achievements"),
        (std::vector<SubclassCompany>, Company, "company"),
        (std::vector<SubclassCreaturesTownInfo>, CreaturesTownInfo, "creatures_town_info"),
        (std::vector<SubclassDailyOrder>, DailyOrder, "daily_order"),
        (std::vector<SubclassDailyQuest>, DailyQuest, "daily_quest"),
        (std::optional<GuildsGetGuildInfoResponse>, Guild, "guild"),  // absent when the player left the guild
        (std::vector<SubclassMail>, Mail, "mail"),
        (std::vector<SubclassMissionQuest>, MissionQuest, "mission_quest"),
        (std::string, Type, "type"))
    // clang-format on
};
