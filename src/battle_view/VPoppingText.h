#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGradient.h"
#include "ui/hints/DamageGradients.h"

// One floating combat text: the amount or the miss message over a creature, coloured by
// its damage type, placed once (a line lower per earlier quick text at the same anchor) and
// destroyed by the end of its animation (the message "AnimComplete").
class VPoppingText : public engine::MonoBehaviour {
public:
    static constexpr float VERTICAL_OFFSET = 200.0f;
    static constexpr const char* IS_CRITICAL = "IsCritical";

    VPoppingText();

    // An absent damage type, or one outside the table, is logged and shown without a
    // gradient; a heal always takes the healing one.
    void Setup(const engine::Vector3& pointPosition, int numberInLine, const std::string& message,
               const std::optional<std::string>& damageType, bool healing, bool isCritical);
    void AnimComplete();

    int NumberInLine() const { return _numberInLine; }
    bool IsCritical() const { return _isCritical; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Text> _textField;
    DamageGradients _gradients;
    engine::TextGradient _direct;
    engine::Ref<engine::Animator> _animator;
    engine::Vector3 _pointPosition;
    int _numberInLine = 0;
    int _isCriticalHash = engine::Animator::StringToHash(IS_CRITICAL);
    bool _isCritical = false;
};
