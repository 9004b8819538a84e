/*
 * Turns a press and a release into events that carry the tile itself.
 */
#include "battle_view/VHistoryListItem.h"

void VHistoryListItem::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    OnDown.Raise(this);
}

void VHistoryListItem::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    OnUp.Raise(this);
}
