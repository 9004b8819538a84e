/*
 * Turns an item tag's name into a filter value and loads the icon that goes with it.
 */
#include "creatures/VTagFilterItem.h"

#include "core/text/CompositeFormat.h"
#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

void VTagFilterItem::SetItemTag(const std::string& tag) {
    _tag = TagFromName(tag);
    // The given name is used only when it resolves to a tag of its own; anything resolved to All
    // loads "Town/Inventory/filter_all".
    const std::string iconName = _tag == ETags::All ? ALL_ICON : tag;
    InterfaceIcons::Load(_image.Get(), CompositeFormat::Format(ICON_FORMAT, {iconName}));
}

void VTagFilterItem::Configure(engine::Toggle* toggle, engine::Image* image, ETags tag) {
    _toggle = toggle;
    _image = image;
    _tag = tag;
}

void VTagFilterItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_tag", _tag);
    visitor.Reference("_toggle", _toggle);
    visitor.Reference("_image", _image);
}
