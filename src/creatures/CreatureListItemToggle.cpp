/*
 * Looks up the toggle on its own object when first asked and keeps it, repeating the lookup for as
 * long as none has been found.
 */
#include "creatures/CreatureListItemToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

ListItemToggle* CreatureListItemToggle::ItemToggle() {
    if (!_itemToggle) _itemToggle = gameObject()->GetComponent<ListItemToggle>();
    return _itemToggle.Get();
}

void CreatureListItemToggle::Visit(engine::Visitor& visitor) {
    CreatureListItem::Visit(visitor);
    visitor.Reference("_itemToggle", _itemToggle);
    visitor.Reference("_notice", _notice);
}
