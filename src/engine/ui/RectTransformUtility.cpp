/*
 * Maps a screen point into a rectangle's local space, where even a rotated or scaled rectangle has
 * axis-aligned edges, and tests containment there. Containment fails whenever the mapping fails.
 * The mapping syncs the rectangle and its ancestors first, so a query can write transforms despite
 * the const reference.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& local) {
    const_cast<RectTransform&>(rect).SyncHierarchy();
    const Vector3 point = rect.InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    // On failure `local` keeps the value the caller gave it.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    local = Vector2(point.x, point.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    const Rect r = rect.rect();
    // Both edges count, so a point on a shared border hits the one in front.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
