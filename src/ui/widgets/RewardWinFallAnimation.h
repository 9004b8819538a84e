#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"

// Moves a reward icon into place, then turns it. Built when the object wakes; played when it
// is enabled; stopped and dropped when it is disabled, so a later enabling plays nothing.
class RewardWinFallAnimation : public engine::MonoBehaviour {
public:
    static constexpr float DEFAULT_EASE_AMPLITUDE = 1.7f;

    // Whether the move and turn are still to come or under way.
    bool IsPlaying() const { return _sequence.IsPlaying(); }

    void Configure(engine::RectTransform* endPosition, float moveTime, engine::Ease moveEase,
                   float easeAmplitude, float easePeriod, float rotationValue, float rotationTime);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::RectTransform> _endPosition;
    float _moveTime = 0.0f;
    engine::Ease _moveEase = engine::Ease::Unset;
    float _easeAmplitude = DEFAULT_EASE_AMPLITUDE;
    float _easePeriod = 0.0f;
    float _rotationValue = 0.0f;
    float _rotationTime = 0.0f;
    engine::Sequence _sequence;
};
