#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassReward.h"

#include <optional>
#include <vector>

namespace Atoms {

// Items granted to a player. Descriptions is absent when the server sends null.
class RewardAtom : public Base {
public:
    RewardAtom() : Base(AtomType::BattleReward) {}
    // clang-format off
    KESTROM_RECORD(RewardAtom,
        (std::vector<SubclassReward>, Rewards, "reward"),
        (int, UserId, "uid"),
        (std::optional<std::vector<SubclassDescription>>, Descriptions, "desc"))
    // clang-format on
};

}  // namespace Atoms
