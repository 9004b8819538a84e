/*
 * Writes a number and loads an icon by id for a price display, each into a widget handed over by
 * Configure or bound through Visit.
 */
#include "creatures/PriceItem.h"

#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

void PriceItem::Count(int count) {
    if (_count) _count->SetText(std::to_string(count));
}

void PriceItem::Icon(const std::string& id) {
    InterfaceIcons::Load(_icon.Get(), ITEM_ICON_PREFIX + id);
}

void PriceItem::Configure(engine::TextBase* count, engine::Image* icon) {
    _count = count;
    _icon = icon;
}

void PriceItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_count", _count);
    visitor.Reference("_icon", _icon);
}
