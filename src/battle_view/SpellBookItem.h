/*
 * Declares a view that holds references only: it keeps no spell, no mana value and no active flag
 * of its own. Callers push values in through the setters and reach the tile and the button through
 * the accessors.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/items/ListItemCount.h"

// One scroll in the spell book: its tile with the count, name, description and mana cost,
// in a usable or an unusable look.
class SpellBookItem : public engine::MonoBehaviour {
public:
    void SetName(const std::string& value);
    void SetDescription(const std::string& value);
    void SetMana(int value);
    void SetManaSprite(std::shared_ptr<engine::Sprite> sprite);
    // Swaps name label, background and gem background between the two looks; it does not touch
    // whether the button can be pressed.
    void ToggleActive(bool isActive);

    ::ListItemCount* ListItem() const { return _listItem.Get(); }
    // Shares its name with the engine's type, so inside this class the type has to be written as
    // engine::Button.
    engine::Button* Button() const { return _button.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _descriptionField;
    engine::Ref<::ListItemCount> _listItem;
    engine::Ref<engine::Text> _manaField;
    engine::Ref<engine::Text> _nameFieldActive;
    engine::Ref<engine::Text> _nameFieldInactive;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _manaSprite;
    engine::Ref<engine::Image> _backActive;
    engine::Ref<engine::Image> _backInactive;
    engine::Ref<engine::Image> _gemBackActive;
    engine::Ref<engine::Image> _gemBackInactive;
};
