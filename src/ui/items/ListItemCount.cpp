/*
 * Writes a count into the tile's label, in full or shortened by EngineHelper; both forms go
 * through Show, which skips a missing label.
 */
#include "ui/items/ListItemCount.h"

#include <string>

#include "engine/core/Visitor.h"
#include "ui/widgets/EngineHelper.h"

void ListItemCount::SetCount(int count) {
    Show(std::to_string(count));
}

void ListItemCount::SetCountCompact(int count) {
    Show(EngineHelper::GetStringCompactCount(count));
}

void ListItemCount::Show(std::string text) {
    if (_count) _count->SetText(std::move(text));
}

void ListItemCount::Visit(engine::Visitor& visitor) {
    ListItem::Visit(visitor);
    visitor.Reference("_count", _count);
}
