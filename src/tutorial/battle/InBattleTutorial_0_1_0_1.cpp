/*
 * Ties the base finger step to a highlight that completes it. Both need the InBattleSplash on the
 * same object; when it is missing or the highlight cannot attach, the step ends before the base is
 * enabled.
 */
#include "tutorial/battle/InBattleTutorial_0_1_0_1.h"

#include "engine/core/WhileAlive.h"
#include "tutorial/battle/TargetMarkers.h"
#include "ui/dialogs/InBattleSplash.h"

void InBattleTutorial_0_1_0_1::OnEnable() {
    auto* step = GetComponent<InBattleSplash>();
    if (!step) return EndBattleStep("InBattleSplash");
    if (!_highlight.Attach(*step)) return EndBattleStep("Battle");
    FingerStepView::OnEnable();
}

void InBattleTutorial_0_1_0_1::OnDisable() {
    _highlight.Detach();
    FingerStepView::OnDisable();
}

void InBattleTutorial_0_1_0_1::_DoAdditionalThingsPost() {
    TargetMarkers::Show({"1_1", "1_2"});
    ShowFingerAfter(FINGER_DELAY);
}
