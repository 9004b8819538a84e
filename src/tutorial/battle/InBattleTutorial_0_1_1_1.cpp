/*
 * Attaches the highlight before the base step is enabled and detaches it before the base is
 * disabled; a failed attach ends the step.
 */
#include "tutorial/battle/InBattleTutorial_0_1_1_1.h"

#include "ui/dialogs/InBattleSplash.h"

void InBattleTutorial_0_1_1_1::OnEnable() {
    auto* step = GetComponent<InBattleSplash>();
    if (!step) return EndBattleStep("InBattleSplash");
    if (!_highlight.Attach(*step)) return EndBattleStep("Battle");
    BattleStepView::OnEnable();
}

void InBattleTutorial_0_1_1_1::OnDisable() {
    _highlight.Detach();
    BattleStepView::OnDisable();
}
