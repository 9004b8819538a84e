/*
 * Draws a daily order's row from two independent inputs, the tile's selection and the completed
 * flag. Both paths end in ApplyProgressRule, which shows the progress slider only for a selected,
 * uncompleted order. The tile's change event drives the background's tint and the flag drives its
 * sprite, so neither overwrites the other.
 */
#include "progress/VOrderElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "progress/QuestProgress.h"

void VOrderElement::Awake() {
    if (_itemToggle) {
        _tileChanges = _itemToggle->OnValueChanged().Add(
            engine::WhileAlive(this, [](VOrderElement& me, ListItemToggle*) { me.OnTileChanged(); }));
    }
    // The tint starts dimmed and follows the tile from its next change event on.
    if (_background) _background->SetColor(UNSELECTED_COLOR);
}

void VOrderElement::OnDestroy() {
    _tileChanges.Dispose();
}

void VOrderElement::OnTileChanged() {
    ApplyProgressRule();
    const bool selected = _itemToggle && _itemToggle->IsSelected();
    if (_background) _background->SetColor(selected ? engine::Color::white : UNSELECTED_COLOR);
}

void VOrderElement::SetIsCompleted(bool value) {
    if (_completedMark) _completedMark->SetActive(value);
    // Null takes the completed sprite off again.
    if (_background) _background->SetOverrideSprite(value ? _completedBackground : nullptr);
    // Stored before the rule is applied, because the rule reads the field.
    _isCompleted = value;
    ApplyProgressRule();
}

void VOrderElement::ApplyProgressRule() {
    if (!_progressSlider) return;
    const bool selected = _itemToggle && _itemToggle->IsSelected();
    // Completing the selected order turns the slider off at once, without waiting for the
    // selection to change.
    _progressSlider->gameObject()->SetActive(selected && !_isCompleted);
}

void VOrderElement::SetName(const std::string& value) {
    if (_name) _name->SetText(value);
}

void VOrderElement::SetProgress(std::int64_t cur, std::int64_t max) {
    QuestProgress::Show(_progressSlider.Get(), _progressText.Get(), cur, max);
}

void VOrderElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_completedMark", _completedMark);
    visitor.Reference("_progressSlider", _progressSlider);
    visitor.Reference("_name", _name);
    visitor.Reference("_progressText", _progressText);
    visitor.Reference("_itemToggle", _itemToggle);
    visitor.Reference("_background", _background);
    visitor.Field("_completedBackground", _completedBackground);
    visitor.Reference("_notice", _notice);
    visitor.Field("_isCompleted", _isCompleted);
}
