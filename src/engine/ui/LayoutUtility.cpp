/*
 * Answers size queries for one object by scanning its components through a single resolver,
 * GetLayoutProperty, which is handed a lambda that picks the property. Nothing is cached, so a
 * call reflects what the elements report at that moment. Axis 0 is horizontal and any other value
 * is taken as vertical.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Returns the default when no enabled element has an opinion. The property is called once for each
// enabled element, whatever its priority.
float LayoutUtility::GetLayoutProperty(const RectTransform& rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
    float value = defaultValue;
    int priority = std::numeric_limits<int>::min();
    for (const auto& component : rect.gameObject()->components()) {
        const auto* element = ComponentCast::As<ILayoutElement>(component.get());
        if (!element) continue;
        if (const auto* behaviour = ComponentCast::As<Behaviour>(component.get());
            behaviour && !behaviour->isActiveAndEnabled())
            continue;
        const float v = property(*element);
        // A negative value means no opinion and is dropped before priorities are compared, so it
        // cannot hide a lower element: -1 at priority 1 and 40 at priority 0 give 40.
        if (v < 0.0f) continue;
        const int p = element->layoutPriority();
        // A higher priority replaces the value even with a smaller one: 30 at priority 2 beats 80
        // at priority 1. An element at the lowest possible int takes the tie branch, so it counts
        // just when it exceeds the default.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // The two sizes are resolved separately and may come from different components, hence the max:
    // minimum 50 and preferred 30 give 50.
    if (axis == 0)
        return std::max(GetMinSize(rect, 0),
                        GetLayoutProperty(
                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
    return std::max(GetMinSize(rect, 1),
                    GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

// One enabled LayoutElement that asks is enough; priorities play no part.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& component : rect.gameObject()->components()) {
        const auto* element = ComponentCast::As<LayoutElement>(component.get());
        if (element && element->isActiveAndEnabled() && element->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace engine
