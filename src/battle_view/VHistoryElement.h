#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGradient.h"
#include "ui/hints/DamageGradients.h"

// One line of the history detail: a creature touched by the entry, its health before, and
// what it suffered.
class VHistoryElement : public engine::MonoBehaviour {
public:
    // Loads the creature's icon by path.
    void SetIcon(const std::string& path);
    void SetHealthInfo(const std::string& text);
    void SetDamage(const std::string& text);
    // Empty or absent hides the message.
    void SetMissMessage(const std::optional<std::string>& text);
    void SetIsDead(bool value);
    // The damage number.
    void SetShowDamage(bool value);
    // "Healing", "Physical", "Light", "Dark", "Lighting", "Earth", "Air", "Fire", "Water"
    // (exactly) take their gradient; anything else none.
    void SetDamageType(const std::optional<std::string>& type);

    engine::Image* BorderImage() const { return _border.Get(); }
    engine::Image* DamageImage() const { return _damageIcon.Get(); }
    engine::Transform* EffectsContainer() const { return _effectContainer.Get(); }
    engine::Text* DamageText() const { return _damage.Get(); }
    engine::Text* HealthText() const { return _healthInfo.Get(); }
    engine::Text* MissText() const { return _missMessage.Get(); }
    engine::GameObject* DeathIcon() const { return _deathIcon.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _border;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _damageIcon;
    engine::Ref<engine::GameObject> _deathIcon;
    engine::Ref<engine::Text> _damage;
    engine::Ref<engine::Text> _healthInfo;
    engine::Ref<engine::Text> _missMessage;
    engine::Ref<engine::Transform> _effectContainer;
    DamageGradients _gradients;
};
