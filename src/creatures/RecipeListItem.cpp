/*
 * Shows one item tile of a recipe with a have/need text and a mark for ingredients that can be
 * crafted; the caller decides when the mark applies.
 */
#include "creatures/RecipeListItem.h"

#include <cstdint>

#include "core/text/CompositeFormat.h"
#include "engine/core/Visitor.h"
#include "engine/ui/TextBase.h"

void RecipeListItem::CanCraft(bool value) {
    if (_canCraftMark) _canCraftMark->SetActive(value);
}

bool RecipeListItem::IsCanCraftVisible() const {
    return _canCraftMark && _canCraftMark->activeSelf();
}

void RecipeListItem::SetCounts(int haveItem, int needItem) {
    engine::TextBase* text = _listItemPresenter ? _listItemPresenter->CountText() : nullptr;
    if (!text) return;
    // Having 2 of 3 takes the short format, while 3 of 3 takes the normal one, since an exact
    // match is enough. Without a tile or its text nothing is written.
    text->SetText(
        CompositeFormat::Format(haveItem < needItem ? SHORT_COUNT_FORMAT : COUNT_FORMAT,
                                {static_cast<std::int64_t>(haveItem), static_cast<std::int64_t>(needItem)}));
}

void RecipeListItem::Configure(ListItemPresenter* tile, engine::Button* button,
                               engine::GameObject* canCraftMark) {
    _listItemPresenter = tile;
    _button = button;
    _canCraftMark = canCraftMark;
}

void RecipeListItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("ListItemPresenter", _listItemPresenter);
    visitor.Reference("Button", _button);
    visitor.Reference("_canCraftMark", _canCraftMark);
}
