/*
 * Fills a tile's name and info labels, skipping one that is not set, and adds both to the visited
 * references.
 */
#include "ui/items/ListItemFull.h"

#include "engine/core/Visitor.h"

void ListItemFull::SetName(const std::string& name) {
    if (_name) _name->SetText(name);
}

void ListItemFull::SetInfo(const std::string& info) {
    if (_info) _info->SetText(info);
}

void ListItemFull::Visit(engine::Visitor& visitor) {
    ListItemCount::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_info", _info);
}
