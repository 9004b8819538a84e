/*
 * Keeps a state for each pip and redraws the row from those states. Changes of count or value go
 * through ApplyValue, which fills from the left, while Highlight only re-marks pips that are
 * already filled. The value is kept as given and limited to the row just for display.
 */
#include "battle_view/VPointsProgress.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "ui/binding/GenerateContent.h"

void VPointsProgress::Awake() {
    // The template's sprite must be read before the calls below, whose redraw may put the empty
    // sprite on it.
    if (_grid && _grid->childCount() > 0)
        if (const auto* first = _grid->GetChild(0)->GetComponent<engine::Image>()) _enoughMana = first->sprite();
    SetPointCount(1);
    SetValue(0);
}

void VPointsProgress::SetPointCount(int value) {
    value = _room.Count(value);
    if (value == _pointsCount) return;
    _pointsCount = value;
    _pointsContainer.assign(static_cast<std::size_t>(value), State::Off);
    // Applies the stored value to the new length: a value of 5 shows 3 filled pips in a row of 3,
    // and 5 again once the row grows to 6.
    ApplyValue();
}

void VPointsProgress::SetValue(int value) {
    if (value == _value) return;
    _value = value;
    ApplyValue();
}

void VPointsProgress::ApplyValue() {
    const int a = std::min(_value, _pointsCount);
    for (int i = 0; i < _pointsCount; ++i)
        _pointsContainer[static_cast<std::size_t>(i)] = i < a ? State::On : State::Off;
    Redraw();
}

// Walks from the right, passing over empty pips. With 5 pips, value 3 and count 2, pips 4 and 3
// are skipped, 2 and 1 are highlighted and 0 becomes plain filled. A count of 0 or less clears the
// highlight.
void VPointsProgress::Highlight(int count) {
    int n = std::min(count, _value);
    for (int i = _pointsCount - 1; i >= 0; --i) {
        State& point = _pointsContainer[static_cast<std::size_t>(i)];
        if (point == State::Off) continue;
        if (n > 0) {
            point = State::Highlight;
            --n;
        } else {
            point = State::On;
        }
    }
    Redraw();
}

void VPointsProgress::Redraw() {
    // The first child is the template, so an empty grid has nothing to build pips from.
    if (!_grid || _grid->childCount() == 0) return;
    GenerateContent::Process<State>(*_grid, &_pointsContainer, [this](engine::Transform* pip, const State& state) {
        if (auto* image = pip->GetComponent<engine::Image>())
            image->SetSprite(state == State::Off ? _emptyMana : _enoughMana);
        // Set without notifying, so that drawing does not look like a user's click to the toggle's
        // listeners.
        if (auto* toggle = pip->GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(state == State::Highlight);
    });
}

void VPointsProgress::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_emptyMana", _emptyMana);
    visitor.Field("_enoughMana", _enoughMana);
    visitor.Reference("_grid", _grid);
    visitor.Field("_pointsContainer", _pointsContainer);
    visitor.Field("_pointsCount", _pointsCount);
    visitor.Field("_value", _value);
}
