#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Tweens of a transform's position, scale and rotation. Each tween's target is the
// transform: it dies with it, and Tweens::Kill(&transform) finds it.
class TransformTweens {
public:
    static Tween Move(Transform& transform, const Vector3& end, float duration);
    static Tween LocalMove(Transform& transform, const Vector3& end, float duration);
    static Tween Scale(Transform& transform, const Vector3& end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    // World rotation to the Euler angles `end`.
    static Tween Rotate(Transform& transform, const Vector3& end, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& transform, const Vector3& end, float duration,
                             RotateMode mode = RotateMode::Fast);
};

}  // namespace engine
