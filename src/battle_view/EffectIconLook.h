#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine {
class Visitor;
}
class EffectInfo;

// The border and mask sprites of the status-effect icons and the rule that picks them by
// the effect's category and type; the plates and the characteristics panel share it.
struct EffectIconLook {
    // What a category other than "complex", "talent" and "simple" gets.
    enum class OtherCategory {
        AsSimple,  // the plates: treated as a simple effect
        Bare,      // the panel: no mask and no border sprite
    };

    std::shared_ptr<engine::Sprite> BorderBuff;
    std::shared_ptr<engine::Sprite> BorderDebuff;
    std::shared_ptr<engine::Sprite> BorderTactic;
    std::shared_ptr<engine::Sprite> BorderComplexBuff;
    std::shared_ptr<engine::Sprite> BorderComplexDebuff;
    std::shared_ptr<engine::Sprite> MaskComplex;

    // A type the rule does not name leaves the border as it was.
    void Apply(EffectInfo& icon, const std::string& category, const std::string& type,
               OtherCategory other) const;

    // Under the field names both views carry.
    void Visit(engine::Visitor& visitor);
};
