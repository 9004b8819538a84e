/*
 * Resizes its own rectangle, one axis per layout pass, to the minimum or preferred size that
 * LayoutUtility reports for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Visitor.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    // A plain Transform gives null here, and then, as for an unconstrained axis, the size is left
    // alone.
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (mode == FitMode::Unconstrained || !rect) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::Visit(Visitor& visitor) {
    Behaviour::Visit(visitor);
    visitor.Field("horizontalFit", _horizontalFit);
    visitor.Field("verticalFit", _verticalFit);
}

}  // namespace engine
