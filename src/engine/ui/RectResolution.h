#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The maths of an interface rectangle within its parent's rectangle. Anchors are points
// of the parent (0..1 per axis; a pair that differs stretches with the parent), the
// pivot is the point of the rectangle it is placed and scaled by, the anchored position
// is the pivot's offset from the anchor reference point, and the size delta is what the
// size adds to the anchors' span. Rectangles are in their own local space, relative to
// their pivot.
class RectResolution {
public:
    // anchorMin + (anchorMax - anchorMin) * pivot, as a point of the parent's rectangle.
    static Vector2 AnchorReference(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 pivot);

    static Vector2 Size(Vector2 parentSize, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta);

    // The rectangle relative to its own pivot.
    static Rect LocalRect(Vector2 size, Vector2 pivot);

    // Where the pivot stands in the parent's local space.
    static Vector2 LocalPosition(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                 Vector2 anchoredPosition);

    // The lower-left and upper-right corners' offsets from their anchors.
    static Vector2 OffsetMin(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot);
    static Vector2 OffsetMax(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot);

    // Moves one corner to the given offset from its anchor, the other corner staying.
    static void SetOffsetMin(Vector2 offsetMin, Vector2 pivot, Vector2& anchoredPosition, Vector2& sizeDelta);
    static void SetOffsetMax(Vector2 offsetMax, Vector2 pivot, Vector2& anchoredPosition, Vector2& sizeDelta);

    // The size delta that gives `size` on one axis (0 x, 1 y) with the current anchors.
    static float SizeDeltaFor(float size, float parentSize, float anchorMin, float anchorMax);
};

}  // namespace engine
