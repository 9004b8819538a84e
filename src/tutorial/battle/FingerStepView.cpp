/*
 * Switches a step's finger object on after a delay, and does nothing when no finger is assigned or
 * it has gone.
 */
#include "tutorial/battle/FingerStepView.h"

#include "engine/core/Visitor.h"

void FingerStepView::ShowFingerAfter(double seconds) {
    Invoke([this] { ShowFinger(); }, seconds);
}

void FingerStepView::ShowFinger() {
    if (_FingerAnimation) _FingerAnimation->SetActive(true);
}

void FingerStepView::Visit(engine::Visitor& visitor) {
    BattleStepView::Visit(visitor);
    visitor.Reference("_FingerAnimation", _FingerAnimation);
}
