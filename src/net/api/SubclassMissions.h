#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassOpponents.h"
#include "net/api/SubclassParentPosition.h"
#include "net/api/SubclassPosition.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassTeam.h"

#include <optional>
#include <string>
#include <vector>

// A mission (a marker of a campaign map).
struct SubclassMissions {
    // clang-format off
    KESTROM_RECORD(SubclassMissions,
        (std::string, Description, "description"),
        (std::string, Icon, "icon"),
        (bool, IsRepeatable, "is_repeatable"),
        (int, MapId, "map_id"),
        (int, MarkerId, "marker_id"),
        (std::string, Name, "name"),
        (std::vector<SubclassOpponents>, Opponents, "opponents"),
        (SubclassParentPosition, ParentPosition, "parent_position"),
        (std::optional<std::vector<SubclassPosition>>, Path, "path"),  // null: no path is drawn
        (SubclassPosition, Position, "position"),
        (std::vector<SubclassReward>, Reward, "reward"),
        (std::vector<SubclassTeam>, Team, "team"))
    // clang-format on
};
