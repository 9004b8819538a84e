#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/items/ListItemPresenter.h"

// An ingredient slot or a product tile of the recipe panel: the item tile (a child of the
// slot, so the slot's frame can stay while the tile is hidden), the tap target and the mark
// that the missing units can be crafted from what is held.
class RecipeListItem : public engine::MonoBehaviour {
public:
    static constexpr const char* SHORT_COUNT_FORMAT = "<color=red>{0}</color>/{1}";
    static constexpr const char* COUNT_FORMAT = "{0}/{1}";

    ListItemPresenter* Tile() const { return _listItemPresenter.Get(); }
    engine::Button* Button() const { return _button.Get(); }
    // Shows or hides the availability mark.
    void CanCraft(bool value);
    bool IsCanCraftVisible() const;
    // The tile's count text as held against needed, red while short.
    void SetCounts(int haveItem, int needItem);

    void Configure(ListItemPresenter* tile, engine::Button* button, engine::GameObject* canCraftMark);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<ListItemPresenter> _listItemPresenter;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _canCraftMark;
};
