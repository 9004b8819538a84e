/*
 * Turns a state into the button's visibility and icon colour, and records it before the early
 * return so that CurrentState is right for a hidden button too.
 */
#include "battle_view/VSpellBookButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

void VSpellBookButton::SetCurrentState(SpellBookState state) {
    _currentState = state;
    if (state == SpellBookState::Off) {
        gameObject()->SetActive(false);
        return;
    }
    // Coming back from Off, the object must be active again for its icon to show.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (_icon) _icon->SetColor(state == SpellBookState::Enable ? engine::Color::white : _disableColor);
}

void VSpellBookButton::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_icon", _icon);
    visitor.Field("_disableColor", _disableColor);
    visitor.Field("NextState", NextState);
    visitor.Field("_currentState", _currentState);
}
