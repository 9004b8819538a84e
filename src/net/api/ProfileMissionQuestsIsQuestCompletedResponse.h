#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

// Answer of "profile.mission_quests.is_quest_completed".
struct ProfileMissionQuestsIsQuestCompletedResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileMissionQuestsIsQuestCompletedResponse, BaseResponse,
        (bool, QuestCompleted, "quest_completed"))
    // clang-format on
};
