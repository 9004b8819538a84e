/*
 * Plays a two-step tween on a reward icon: a move to an end position, then a turn. Awake builds
 * the sequence and leaves it paused, OnEnable starts it and OnDisable ends it. The settings are
 * read only in Awake, so Configure has to run before that to have an effect.
 */
#include "ui/widgets/RewardWinFallAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

void RewardWinFallAnimation::Configure(engine::RectTransform* endPosition, float moveTime,
                                       engine::Ease moveEase, float easeAmplitude, float easePeriod,
                                       float rotationValue, float rotationTime) {
    _endPosition = endPosition;
    _moveTime = moveTime;
    _moveEase = moveEase;
    _easeAmplitude = easeAmplitude;
    _easePeriod = easePeriod;
    _rotationValue = rotationValue;
    _rotationTime = rotationTime;
}

void RewardWinFallAnimation::Awake() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    // On an object without a RectTransform no tween is built and the sequence stays the default
    // one.
    if (!rect) return;
    // The target is read once here, so moving the end object later does not redirect the icon.
    // With no end object the icon stays where it is for the move time.
    const engine::Vector2 end = _endPosition ? _endPosition->anchoredPosition() : rect->anchoredPosition();
    engine::Tween move = engine::UiTweens::AnchorPos(*rect, end, _moveTime);
    move.SetEase(_moveEase, _easeAmplitude, _easePeriod);
    engine::Tween turn = engine::TransformTweens::LocalRotate(
        *rect, engine::Vector3(0.0f, 0.0f, _rotationValue), _rotationTime);
    _sequence = engine::Tweens::NewSequence();
    _sequence.SetTarget(engine::TweenTarget::Of(*gameObject()));
    // Appending makes the turn wait for the move: with times of 0.5 and 0.3 seconds it starts at
    // 0.5 and ends at 0.8.
    _sequence.Append(move).Append(turn);
    // Waits for the enabling.
    _sequence.Pause();
}

void RewardWinFallAnimation::OnEnable() {
    _sequence.Play();
}

void RewardWinFallAnimation::OnDisable() {
    _sequence.Kill();
    _sequence = engine::Sequence();
}

void RewardWinFallAnimation::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_endPosition", _endPosition);
    visitor.Field("_moveTime", _moveTime);
    visitor.Field("_moveEase", _moveEase);
    visitor.Field("_easeAmplitude", _easeAmplitude);
    visitor.Field("_easePeriod", _easePeriod);
    visitor.Field("_rotationValue", _rotationValue);
    visitor.Field("_rotationTime", _rotationTime);
}
