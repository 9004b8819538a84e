#pragma once

namespace engine {
class RectTransform;
}

class ScrollRectHelper {
public:
    // The normalized vertical position (1 at the top) at which a scroll view's content
    // is scrolled down by `position`; 1 for content without height, which cannot scroll.
    static float GetVerticalNormPositionByOffset(const engine::RectTransform* tr, float position);
};
