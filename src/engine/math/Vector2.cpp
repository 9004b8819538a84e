/*
 * Passes the two-component SmoothDamp on to the SmoothDampVector template, so that users of
 * Vector2.h need not include that template.
 */
#include "engine/math/Vector2.h"

#include "engine/math/SmoothDampVector.h"

namespace engine {

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector<Vector2, 2>(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
