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

    // A window the window stack shows again and again: its root, the "Window" its content goes
    // in, and the templates it copies (null unless asked for).
    struct Window {
        engine::GameObject* Root = nullptr;
        engine::Transform* Content = nullptr;
        engine::Transform* Templates = nullptr;
    };
    // The root `name` is made inactive under `parent`, so that every part wakes with its
    // references set; its open and close animation only hides it at the end of a close; it
    // holds a "Background", the "Window" and, with `withTemplates`, an inactive "Templates"
    // that the animation leaves alone (the copies of a template are active where they go).
    static Window ReusedWindow(const std::string& name, engine::Transform* parent,
                               bool withTemplates = false);

    // An icon and a border image under the object, as its tile.
    static ListItem* IconTile(engine::GameObject* object);
    // An item tile shown in full (icon, border, count, name and tag label) through its presenter.
    static ListItemPresenter* FullTile(const std::string& name, engine::Transform* parent);
    // A button whose looks tell enabled from disabled.
    static VColorButton* ColorButton(const std::string& name, engine::Transform* parent);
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
