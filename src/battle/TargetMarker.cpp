/*
 * Keeps one flag and the marker's five arrow objects in step, so either the selection arrow or the
 * side arrows are active.
 */
#include "battle/TargetMarker.h"

#include "engine/core/Visitor.h"

// Applies the state through the setter, so arrows saved active in the scene cannot disagree with
// the flag.
void TargetMarker::Awake() {
    SetIsSelectedCreature(false);
}

void TargetMarker::SetIsSelectedCreature(bool value) {
    _isSelectedCreature = value;
    if (_selectArrow) _selectArrow->SetActive(value);
    for (auto* arrow : {&_leftArrow, &_topArrow, &_rightArrow, &_bottomArrow})
        if (*arrow) (*arrow)->SetActive(!value);
}

void TargetMarker::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_leftArrow", _leftArrow);
    visitor.Reference("_topArrow", _topArrow);
    visitor.Reference("_rightArrow", _rightArrow);
    visitor.Reference("_bottomArrow", _bottomArrow);
    visitor.Reference("_selectArrow", _selectArrow);
}
