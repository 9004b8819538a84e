#pragma once

#include "battle/atoms/Base.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassBattleScrolls.h"
#include "net/api/SubclassSkills.h"

#include <vector>

namespace Atoms {

// The scrolls and skills a player may use now, with their allowed targets.
class Controls : public Base {
public:
    Controls() : Base(AtomType::BattleControl) {}
    // clang-format off
    KESTROM_RECORD(Controls,
        (std::vector<SubclassBattleScrolls>, ScrollsInfos, "battle_scrolls"),
        (std::vector<SubclassSkills>, SkillsInfos, "skills"),
        (int, UserId, "uid"))
    // clang-format on
};

}  // namespace Atoms
