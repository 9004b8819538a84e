/*
 * Keeps the choice in the mark object's own active flag, so a tile without a mark is never chosen.
 */
#include "town/AvatarItem.h"

#include "engine/core/Visitor.h"

bool AvatarItem::IsChoose() const {
    return _choose && _choose->activeSelf();
}

void AvatarItem::SetIsChoose(bool value) {
    if (_choose) _choose->SetActive(value);
}

void AvatarItem::Visit(engine::Visitor& visitor) {
    ListItem::Visit(visitor);
    visitor.Reference("_choose", _choose);
}
