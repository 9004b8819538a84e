#pragma once

#include <functional>

namespace engine {

class ILayoutElement;
class RectTransform;

// Reads the sizes that layout would use for a rectangle, from the layout elements on its
// object (the enabled ones; the highest priority with an opinion wins, ties take the
// largest). Preferred sizes are never below the minimum.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);

    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

    // Whether a layout element on the object asks to be left out of its parent's layout.
    static bool IgnoresLayout(const RectTransform& rect);

    static float GetLayoutProperty(const RectTransform& rect,
                                   const std::function<float(const ILayoutElement&)>& property,
                                   float defaultValue);
};

}  // namespace engine
