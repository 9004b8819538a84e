#pragma once

#include <map>
#include <memory>

#include "battle/CAnimationSystem.h"
#include "battle_view/EffectIconLook.h"
#include "battle_view/EffectInfo.h"
#include "engine/anim/Animation.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// One creature plate: health bar and text, level, and the icons of its status effects by
// the effect instance's unique id.
class PetInfo : public engine::MonoBehaviour {
public:
    static constexpr const char* HEALTH_CLIP = "BattleEffectHealth";

    // Read back from the bar, as whole numbers.
    int MaxHealth() const;
    void SetMaxHealth(int value);
    int Health() const;
    // A change plays the health clip, except the first health of a new plate (from 0).
    void SetHealth(int value);
    void SetLevel(int value);

    // A known unique id is modified, an unknown one gets a new icon.
    void AddOrChangeEffect(const CAnimationSystem::EffectAddInfo& info);
    // The icon plays its remove animation, which destroys it.
    void RemoveEffect(int effectUid);
    // Hides every icon, without animation, and forgets them.
    void ClaerAllEffectsSilent();

    // The icon of the unique id; null when there is none.
    EffectInfo* Effect(int effectUid) const;
    int EffectCount() const { return static_cast<int>(_effects.size()); }

    void Visit(engine::Visitor& visitor) override;

private:
    void RefreshText();

    std::map<int, engine::Ref<EffectInfo>> _effects;
    engine::Ref<EffectInfo> _effectInfoTemplate;
    engine::Ref<engine::RectTransform> _effectsGrid;
    engine::Ref<engine::Slider> _healthSlider;
    engine::Ref<engine::Text> _healthText;
    engine::Ref<engine::Text> _level;
    // The icon borders and the complex mask, under their field names.
    EffectIconLook _look;
    engine::Ref<engine::Animation> _animation;
};
