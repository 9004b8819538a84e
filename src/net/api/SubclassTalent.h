#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassSpend.h"

#include <vector>

// The talent points of a creature.
struct SubclassTalent {
    // clang-format off
    KESTROM_RECORD(SubclassTalent,
        (std::vector<SubclassDescription>, LearnDescription, "learn_description"),
        (int, PointMax, "point_max"),
        (int, PointUsed, "point_used"),
        (SubclassSpend, Spend, "spend"))
    // clang-format on
};
