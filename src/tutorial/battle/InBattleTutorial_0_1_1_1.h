#pragma once

#include "tutorial/battle/BattleStepView.h"
#include "tutorial/battle/HighlightCompletion.h"

// A step of the second mission that completes when a skill is picked up or put down.
class InBattleTutorial_0_1_1_1 : public BattleStepView {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    HighlightCompletion _highlight;
};
