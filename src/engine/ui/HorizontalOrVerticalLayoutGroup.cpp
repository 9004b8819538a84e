/*
 * Works in two phases per axis, sharing the child list and totals kept by the base class.
 * CalcAlongAxis sums or maximises the children's sizes into totals, and SetChildrenAlongAxis later
 * reads those totals back to divide the real rectangle, so the first must have run for an axis
 * before the second. Both get a child's figures from GetChildSizes, which keeps measuring and
 * placing in agreement. An axis is 0 for x and 1 for y.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Visitor.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Without size control the child's current size serves as both minimum and preferred, so it can
// neither shrink nor grow. Forced expansion still applies then, but it widens the child's cell and
// not the child.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1 and keeps larger ones, so a child asking for 3 still gets
    // three times the share of a child asking for 0.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the row or column: y for a horizontal group, x for a vertical
    // one. Children then overlap in extent, so the largest counts instead of the sum.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (const RectTransform* child : rectChildren()) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a spacing after every child, so the last one is taken off. With padding 10,
    // spacing 5 and minimums 30 and 50, the total is 10 + 35 + 55 - 5 = 95. An empty group has no
    // spacing to remove and reports its padding alone.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps preferred from falling below minimum, which the interpolation in SetChildrenAlongAxis
    // relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectTransform* self = rectTransform();
    if (!self) return;
    const float size = self->rect().size()[axis];
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());

    if (alongOtherAxis) {
        // Across the line each child is sized alone against the space inside the padding. With 80
        // inside, minimum 20 and preferred 50, an inflexible child takes 50 and a flexible one 80;
        // with only 10 inside, it keeps 20 and overflows. The inner max keeps the upper bound from
        // dropping below the lower, as std::clamp requires.
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : rectChildren()) {
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float required =
                std::clamp(innerSize, min, std::max(min, flexible > 0.0f ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleMultiplier = 0.0f;
    // Space beyond the preferred total goes to flexible children by weight, or, when none is
    // flexible, shifts the whole line by the alignment. A surplus of 100 over weights 1 and 3
    // gives a multiplier of 25, so they grow by 25 and 75. The padding is subtracted for
    // GetStartOffset because that method adds it again.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        else if (GetTotalFlexibleSize(axis) > 0.0f)
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // How far children move from minimum to preferred: with totals of 60 and 100 in a size of 80
    // it is 0.5. Below the minimum total it stays 0 and the line overflows. Equal totals are
    // skipped to avoid dividing by zero.
    float minMaxLerp = 0.0f;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp =
            std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                       0.0f, 1.0f);
    for (RectTransform* child : rectChildren()) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // The child keeps its size and is aligned within its cell: a child of 40 in a cell of
            // 100, centred, moves by 30.
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so expanded cells keep their room.
        pos += childSize + _spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Visit(Visitor& visitor) {
    LayoutGroup::Visit(visitor);
    visitor.Field("spacing", _spacing);
    visitor.Field("childForceExpandWidth", _childForceExpandWidth);
    visitor.Field("childForceExpandHeight", _childForceExpandHeight);
    visitor.Field("childControlWidth", _childControlWidth);
    visitor.Field("childControlHeight", _childControlHeight);
}

}  // namespace engine
