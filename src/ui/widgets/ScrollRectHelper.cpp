/*
 * Turns a downward offset into a normalized scroll position by subtracting the offset's share of
 * the rectangle's height from 1.
 */
#include "ui/widgets/ScrollRectHelper.h"

#include <stdexcept>

#include "engine/ui/RectTransform.h"

float ScrollRectHelper::GetVerticalNormPositionByOffset(const engine::RectTransform* tr, float position) {
    if (!tr) throw std::invalid_argument("GetVerticalNormPositionByOffset: the rectangle is null");
    const float height = tr->rect().height;
    if (height == 0.0f) return 1.0f;
    // An offset of 50 in a height of 200 gives 0.75; the result is not clamped.
    return 1.0f - position / height;
}
