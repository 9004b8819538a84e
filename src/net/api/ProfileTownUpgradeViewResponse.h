#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassTownUpgrades.h"

#include <vector>

// Answer of "profile.town.upgrade_view".
struct ProfileTownUpgradeViewResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileTownUpgradeViewResponse, BaseResponse,
        (std::vector<SubclassTownUpgrades>, TownUpgrades, "town_upgrades"))
    // clang-format on
};
