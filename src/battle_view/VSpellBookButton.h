#pragma once

#include "battle_view/SpellBookState.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

// The button that opens the spell book; its look tells whether the book can be used now.
class VSpellBookButton : public engine::MonoBehaviour {
public:
    // The state to apply at the next turn start.
    SpellBookState NextState = SpellBookState::Enable;

    SpellBookState CurrentState() const { return _currentState; }
    // Off hides the button; the others show it, white for Enable and tinted otherwise.
    void SetCurrentState(SpellBookState state);
    void ApplyNextState() { SetCurrentState(NextState); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _icon;
    engine::Color _disableColor = engine::Color::gray;
    SpellBookState _currentState = SpellBookState::Enable;
};
