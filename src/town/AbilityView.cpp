/*
 * Holds three references to interface objects and hands them to its callers; Configure or the
 * visitor fills them, and SetIcon then loads a named picture into the icon image.
 */
#include "town/AbilityView.h"

#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

void AbilityView::SetIcon(const std::string& iconName) {
    InterfaceIcons::Load(_icon.Get(), iconName);
}

void AbilityView::Configure(engine::Image* icon, UiElementWithHint* hint, engine::Image* border) {
    _icon = icon;
    _hint = hint;
    _border = border;
}

void AbilityView::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_hint", _hint);
    visitor.Reference("_border", _border);
}
