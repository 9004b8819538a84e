#pragma once

#include <string>

#include "creatures/CreatureListItemToggle.h"
#include "creatures/CreaturePreview.h"
#include "creatures/ETags.h"
#include "creatures/VTagFilterItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/items/ListItem.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/widgets/VColorButton.h"

// The pieces the creatures windows' content is made of, shared by their builders. Each piece
// is made under `parent` as an interface object and wired as the views expect it.
class CreaturesUi {
public:
    // The render layer of the barrack's preview stage.
    static constexpr int PREVIEW_LAYER = 9;

    // A creature cell: its tile, toggle and layout size, the content with one template star, the
    // level label and the boss border.
    static CreatureListItemToggle* CreatureCell(engine::Transform* list);
    // A tag filter in the group: its toggle and icon, set to `tag`.
    static VTagFilterItem* TagFilter(const std::string& name, engine::Transform* parent,
                                     engine::ToggleGroup* group, ETags tag = ETags::All);
    // A creature preview picture with its loading mark and the templates it copies (camera,
    // model place, evolution and grade effects); active under `parent`, configured before it woke.
    static CreaturePreview* Preview(engine::Transform* parent);
};
