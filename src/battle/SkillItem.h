#pragma once

#include <memory>
#include <optional>
#include <string>

#include "battle/AbilityItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/hints/UiElementWithHint.h"

// One skill button of the battle's skill bar: icon, mana cost, hint and the draggable part.
class SkillItem : public engine::MonoBehaviour {
public:
    // The empty slot's look: default icon, no hint, mana -1 and hidden, not interactable.
    void ResetView();

    int Mana() const { return _mana; }
    void SetMana(int value);
    bool IsInteractable() const { return _isInteractable; }
    // White and draggable, or gray and not.
    void SetIsInteractable(bool value);
    bool IsManaEnought() const { return _isManaEnought; }
    // The mana icon shown and the cost white, or the icon hidden and the cost red.
    void SetIsManaEnought(bool value);
    void SetIcon(const std::string& iconName);
    // Enables the hint and sets its text.
    void SetHint(std::optional<std::string> hint);
    // Enables the hint and sets header, text and damage type, of the default kind.
    void SetHintWithDamageType(std::string header, std::optional<std::string> hint, std::string damageType);

    engine::GameObject* ManaField() const;
    ::AbilityItem* AbilityItem() const { return _abilityItem.Get(); }
    UiElementWithHint* HintElement() const { return _hint.Get(); }
    engine::Image* IconImage() const { return _icon.Get(); }
    engine::Text* ManaText() const { return _manaField.Get(); }
    engine::Image* ManaIcon() const { return _manaIconEnabled.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _manaField;
    engine::Ref<engine::Image> _manaIconEnabled;
    engine::Ref<UiElementWithHint> _hint;
    engine::Ref<::AbilityItem> _abilityItem;
    std::shared_ptr<engine::Sprite> _defaultIcon;
    int _mana = 0;
    bool _isInteractable = false;
    bool _isManaEnought = false;
};
