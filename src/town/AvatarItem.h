#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "ui/items/ListItem.h"

// A choice tile: an icon with its border and the mark of the current choice.
class AvatarItem : public ListItem {
public:
    bool IsChoose() const;
    void SetIsChoose(bool value);

    void SetChooseMark(engine::GameObject* mark) { _choose = mark; }
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::GameObject> _choose;
};
