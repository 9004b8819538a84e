#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/widgets/ListItemToggle.h"

// One entry of the item window's breadcrumb: a selectable tile of an item visited, with the
// arrow that leads to it from the entry before.
class CraftHistoryItem : public ListItemToggle {
public:
    ListItemPresenter* Tile() const { return _listItemPresenter.Get(); }
    void EnableArrow(bool value);
    bool IsArrowVisible() const;

    void Configure(ListItemPresenter* tile, engine::GameObject* arrow);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<ListItemPresenter> _listItemPresenter;
    engine::Ref<engine::GameObject> _arrow;
};
