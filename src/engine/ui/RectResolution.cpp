/*
 * Turns anchors, pivot, anchored position and size delta into positions and sizes, and back,
 * without any state. Vectors multiply per component, so the axes never mix. The two corner setters
 * change the caller's anchored position and size delta together, because either alone would move
 * the opposite corner too.
 */
#include "engine/ui/RectResolution.h"

namespace engine {

Vector2 RectResolution::AnchorReference(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax,
                                        Vector2 pivot) {
    // With anchors 0 and 1 and pivot 0.25 the point is 0.25; in a parent starting at -100 and 200
    // wide that is -50.
    const Vector2 point = anchorMin + (anchorMax - anchorMin) * pivot;
    return parentRect.position() + parentRect.size() * point;
}

Vector2 RectResolution::Size(Vector2 parentSize, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta) {
    // Parent 200, anchors 0 to 1 and delta -20 give 180; equal anchors leave the delta alone as
    // the size.
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectResolution::LocalRect(Vector2 size, Vector2 pivot) {
    return Rect(-(pivot * size), size);
}

Vector2 RectResolution::LocalPosition(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax,
                                      Vector2 pivot, Vector2 anchoredPosition) {
    return AnchorReference(parentRect, anchorMin, anchorMax, pivot) + anchoredPosition;
}

Vector2 RectResolution::OffsetMin(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot) {
    return anchoredPosition - sizeDelta * pivot;
}

Vector2 RectResolution::OffsetMax(Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 pivot) {
    return anchoredPosition + sizeDelta * (Vector2::one - pivot);
}

void RectResolution::SetOffsetMin(Vector2 offsetMin, Vector2 pivot, Vector2& anchoredPosition,
                                  Vector2& sizeDelta) {
    // With pivot 0.5, position 0 and delta 100 the corners are -50 and 50. Setting the lower one
    // to -30 shifts by 20: delta 80, position 10, and the upper corner stays at 50.
    const Vector2 shift = offsetMin - OffsetMin(anchoredPosition, sizeDelta, pivot);
    sizeDelta -= shift;
    anchoredPosition += shift * (Vector2::one - pivot);
}

void RectResolution::SetOffsetMax(Vector2 offsetMax, Vector2 pivot, Vector2& anchoredPosition,
                                  Vector2& sizeDelta) {
    // The mirror case: raising the upper corner from 50 to 70 gives delta 120 and position 10, so
    // the lower one stays at -50.
    const Vector2 shift = offsetMax - OffsetMax(anchoredPosition, sizeDelta, pivot);
    sizeDelta += shift;
    anchoredPosition += shift * pivot;
}

float RectResolution::SizeDeltaFor(float size, float parentSize, float anchorMin, float anchorMax) {
    return size - parentSize * (anchorMax - anchorMin);
}

}  // namespace engine
