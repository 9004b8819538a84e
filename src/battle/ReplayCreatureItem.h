#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "ui/items/ListItem.h"

// A creature of a recorded battle's team: its tile, its level, and one evolution star shown
// per level in the row of stars.
class ReplayCreatureItem : public engine::MonoBehaviour {
public:
    engine::Ref<ListItem> Item;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Transform> StarsRow;

    // Levels beyond the row's stars show every star; 0 or less shows none.
    void SetLevel(int level);

    void Visit(engine::Visitor& visitor) override;
};
