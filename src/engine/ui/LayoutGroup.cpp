/*
 * Supplies what concrete groups share: collecting children, storing totals and turning a distance
 * from the top-left into an anchored position. The horizontal input pass must come first, since it
 * alone rebuilds the child list that later passes reuse.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Visitor.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
    return ComponentCast::As<RectTransform>(transform());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Cleared before the early return, so a group without a rectangle keeps no children from an
    // earlier pass.
    _rectChildren.clear();
    RectTransform* self = rectTransform();
    if (!self) return;
    for (int i = 0; i < self->childCount(); ++i) {
        auto* child = ComponentCast::As<RectTransform>(self->GetChild(i));
        if (!child || !child->gameObject()->activeInHierarchy() || LayoutUtility::IgnoresLayout(*child))
            continue;
        _rectChildren.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(_childAlignment);
    // The anchor values are read as rows of three: the remainder gives the column and the quotient
    // the row. Value 5 yields 1 horizontally and 0.5 vertically.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* self = rectTransform();
    const float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float available = self ? self->rect().size()[axis] : 0.0f;
    // With 200 available, padding of 10 on each side and 100 required, the surplus is 80, so
    // centred content starts at 10 + 40 = 50. A negative surplus lets the content overflow
    // according to the same alignment.
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    const float start = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 sizeDelta = child.sizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    // Runs after the size is stored, because the position is computed from it.
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetAnchors(Vector2::up, Vector2::up);
    const float size = child.sizeDelta()[axis];
    const float pivot = child.pivot()[axis];
    Vector2 anchored = child.anchoredPosition();
    // The anchored position locates the pivot, and y points up while `pos` counts down from the
    // top. For pos 10, size 40 and pivot 0.25, x becomes 20 and y becomes -10 - 30 = -40.
    anchored[axis] = axis == 0 ? pos + size * pivot : -pos - size * (1.0f - pivot);
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::Visit(Visitor& visitor) {
    Behaviour::Visit(visitor);
    visitor.Field("padding", _padding);
    visitor.Field("childAlignment", _childAlignment);
}

}  // namespace engine
