#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// Screen points and interface rectangles. Screen points map to the world as (x, y, 0),
// which on an overlay canvas (and, headless, on a camera canvas) is where its
// rectangles stand.
class RectTransformUtility {
public:
    // The screen point in the rectangle's own space (relative to its pivot); false when
    // it cannot be mapped (a rectangle scaled to nothing).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}  // namespace engine
