/*
 * Passes the stored sizes, priority and ignore flag to a visitor after the base class's own
 * fields; negative sizes go through unchanged, so "not set" stays distinguishable from zero.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Visitor.h"

namespace engine {

void LayoutElement::Visit(Visitor& visitor) {
    Behaviour::Visit(visitor);
    visitor.Field("ignoreLayout", _ignoreLayout);
    visitor.Field("minWidth", _minWidth);
    visitor.Field("minHeight", _minHeight);
    visitor.Field("preferredWidth", _preferredWidth);
    visitor.Field("preferredHeight", _preferredHeight);
    visitor.Field("flexibleWidth", _flexibleWidth);
    visitor.Field("flexibleHeight", _flexibleHeight);
    visitor.Field("layoutPriority", _layoutPriority);
}

}  // namespace engine
