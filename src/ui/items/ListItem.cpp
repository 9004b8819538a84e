/*
 * Gives a tile its icon and border by passing the matching image and a path to InterfaceIcons,
 * which does the loading.
 */
#include "ui/items/ListItem.h"

#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

void ListItem::SetIcon(const std::string& iconPath) {
    InterfaceIcons::Load(_icon.Get(), iconPath);
}

void ListItem::SetBorder(const std::string& iconPath) {
    InterfaceIcons::Load(_border.Get(), iconPath);
}

void ListItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_border", _border);
    visitor.Reference("_icon", _icon);
}
