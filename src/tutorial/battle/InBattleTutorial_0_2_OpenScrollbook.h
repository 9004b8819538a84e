#pragma once

#include "tutorial/battle/BattleStepView.h"

// The third mission's open-the-book step: its effect goes one place later among the
// element's children, behind the book button's face but above its background.
class InBattleTutorial_0_2_OpenScrollbook : public BattleStepView {
protected:
    void _DoAdditionalThingsPost() override;
};
