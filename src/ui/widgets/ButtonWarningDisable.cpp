/*
 * Routes a click to the normal button handling or, when the button is not interactable and the
 * option is on, to the warning event.
 */
#include "ui/widgets/ButtonWarningDisable.h"

#include "engine/core/Visitor.h"

void ButtonWarningDisable::OnPointerClick(engine::PointerEventData& eventData) {
    if (IsInteractable() || !m_EnableWarningOnDisable) {
        Button::OnPointerClick(eventData);
        return;
    }
    m_OnWarningClick.Invoke();
}

void ButtonWarningDisable::Visit(engine::Visitor& visitor) {
    Button::Visit(visitor);
    visitor.Field("m_EnableWarningOnDisable", m_EnableWarningOnDisable);
}
