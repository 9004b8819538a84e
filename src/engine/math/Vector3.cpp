/*
 * Passes the three-component SmoothDamp on to the SmoothDampVector template, so that users of
 * Vector3.h need not include that template.
 */
#include "engine/math/Vector3.h"

#include "engine/math/SmoothDampVector.h"

namespace engine {

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampVector<Vector3, 3>(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
