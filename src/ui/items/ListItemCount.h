#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/items/ListItem.h"

// An item tile with a count.
class ListItemCount : public ListItem {
public:
    engine::Text* CountText() const { return _count.Get(); }
    void SetCountText(engine::Text* text) { _count = text; }

    // The plain decimal number.
    void SetCount(int count);
    // 1500 -> "1K", 2500000 -> "2M".
    void SetCountCompact(int count);

    void Visit(engine::Visitor& visitor) override;

private:
    void Show(std::string text);

    engine::Ref<engine::Text> _count;
};
