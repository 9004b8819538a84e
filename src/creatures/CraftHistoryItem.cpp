/*
 * Shows, hides and reports the arrow by the arrow object's own active flag; an entry without an
 * arrow ignores the switch and reports it as not visible.
 */
#include "creatures/CraftHistoryItem.h"

#include "engine/core/Visitor.h"

void CraftHistoryItem::EnableArrow(bool value) {
    if (_arrow) _arrow->SetActive(value);
}

bool CraftHistoryItem::IsArrowVisible() const {
    return _arrow && _arrow->activeSelf();
}

void CraftHistoryItem::Configure(ListItemPresenter* tile, engine::GameObject* arrow) {
    _listItemPresenter = tile;
    _arrow = arrow;
}

void CraftHistoryItem::Visit(engine::Visitor& visitor) {
    ListItemToggle::Visit(visitor);
    visitor.Reference("ListItemPresenter", _listItemPresenter);
    visitor.Reference("_arrow", _arrow);
}
