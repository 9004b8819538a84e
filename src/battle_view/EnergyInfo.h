#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle_view/ManaPipCount.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// The older mana view: one crystal per point, lit or unlit, cross-faded on unscaled time,
// a bar and an "energy/max" text.
class EnergyInfo : public engine::MonoBehaviour {
public:
    static constexpr const char* ENABLED_CRYSTAL_NAME = "Crystal";
    static constexpr const char* DISABLED_CRYSTAL_NAME = "Disabled Crystal";

    // One crystal per point, up to the row's room (ManaPipCount); the text keeps the numbers.
    void SetEnergy(int energy, int maxEnergy);
    // Sets the text after the switch time.
    void SetupText(const std::string& text);

    const std::vector<engine::Ref<engine::Image>>& EnabledCrystals() const { return _energyCrystals; }
    const std::vector<engine::Ref<engine::Image>>& DisabledCrystals() const {
        return _energyCrystalsDisabled;
    }

    void Visit(engine::Visitor& visitor) override;

private:
    // Grows the list with new unlit-looking images, or fades out and destroys its first ones.
    void Resize(std::vector<engine::Ref<engine::Image>>& crystals, int count, const char* name,
                const std::shared_ptr<engine::Sprite>& sprite, engine::Transform* container);
    void FadeIn(engine::Image* image);
    void FadeOut(engine::Image* image, bool destroy);

    engine::Ref<engine::Text> _text;
    std::shared_ptr<engine::Sprite> _enabledCrystal;
    std::shared_ptr<engine::Sprite> _disabledCrystal;
    engine::Ref<engine::Transform> _enabledCrystalsContainer;
    engine::Ref<engine::Transform> _disabledCrystalsContainer;
    float _switchTime = 0.2f;
    engine::Ref<engine::Slider> _manaProgress;
    std::vector<engine::Ref<engine::Image>> _energyCrystals;
    std::vector<engine::Ref<engine::Image>> _energyCrystalsDisabled;
    ManaPipCount _room;
};
