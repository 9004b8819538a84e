/*
 * Builds tweens of a transform's position, scale and rotation. Every public method ends in Make,
 * which wires a getter, a setter and a blend function into Tweens::To and sets the transform as
 * the target. The methods differ in the world or local property they use, and the rotations also
 * in whether they blend Euler angles or quaternions.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Unclamped because back and elastic eases pass outside 0..1: between 0 and 10, t = 1.1 must give
// 11 rather than stop at 10.
Vector3 LerpVector3(const Vector3& a, const Vector3& b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
Quaternion SlerpQuaternion(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
}

// A tween of a transform value; a gone transform is never read or written.
template <typename T>
Tween Make(Transform& transform, T (*get)(const Transform&), void (*set)(Transform&, const T&), const T& end,
           float duration, T (*lerp)(const T&, const T&, float)) {
    // The closures outlive this call, so they hold a Ref and test it before each use; a plain
    // reference would dangle once the transform is destroyed.
    Ref<Transform> ref(&transform);
    return Tweens::To<T>([ref, get] { return ref ? get(*ref) : T{}; },
                         [ref, set](const T& v) {
                             if (ref) set(*ref, v);
                         },
                         end, duration, lerp)
        .SetTarget(TweenTarget::Of(transform));
}

}  // namespace

Tween TransformTweens::Move(Transform& transform, const Vector3& end, float duration) {
    return Make<Vector3>(
        transform, [](const Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); }, end, duration, &LerpVector3);
}

Tween TransformTweens::LocalMove(Transform& transform, const Vector3& end, float duration) {
    return Make<Vector3>(
        transform, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); }, end, duration, &LerpVector3);
}

Tween TransformTweens::Scale(Transform& transform, const Vector3& end, float duration) {
    return Make<Vector3>(
        transform, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); }, end, duration, &LerpVector3);
}

Tween TransformTweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3(end, end, end), duration);
}

Tween TransformTweens::Rotate(Transform& transform, const Vector3& end, float duration, RotateMode mode) {
    // Blending raw angles keeps whole turns: from z = 0 to z = -720, halfway is -360. As a
    // quaternion that end is the same orientation as the start, so nothing would turn.
    if (mode == RotateMode::FastBeyond360) {
        return Make<Vector3>(
            transform, [](const Transform& t) { return t.eulerAngles(); },
            [](Transform& t, const Vector3& v) { t.SetEulerAngles(v); }, end, duration, &LerpVector3);
    }
    return Make<Quaternion>(
        transform, [](const Transform& t) { return t.rotation(); },
        [](Transform& t, const Quaternion& q) { t.SetRotation(q); }, Quaternion::Euler(end), duration,
        &SlerpQuaternion);
}

Tween TransformTweens::LocalRotate(Transform& transform, const Vector3& end, float duration,
                                   RotateMode mode) {
    // The same choice as in Rotate, made on the angles relative to the parent.
    if (mode == RotateMode::FastBeyond360) {
        return Make<Vector3>(
            transform, [](const Transform& t) { return t.localEulerAngles(); },
            [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); }, end, duration, &LerpVector3);
    }
    return Make<Quaternion>(
        transform, [](const Transform& t) { return t.localRotation(); },
        [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); }, Quaternion::Euler(end), duration,
        &SlerpQuaternion);
}

}  // namespace engine
