#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/items/ListItemCount.h"

// An item tile with a count, a name and, on some tiles, an info line.
class ListItemFull : public ListItemCount {
public:
    engine::Text* NameText() const { return _name.Get(); }
    void SetNameText(engine::Text* text) { _name = text; }
    // Null on a tile without an info line.
    engine::Text* InfoText() const { return _info.Get(); }
    void SetInfoText(engine::Text* text) { _info = text; }

    void SetName(const std::string& name);
    // Does nothing on a tile without an info line.
    void SetInfo(const std::string& info);

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _info;
};
