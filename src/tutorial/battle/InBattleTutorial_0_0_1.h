#pragma once

#include "tutorial/battle/FingerStepView.h"

// The first mission's aiming step: marks the player's own creature in slot 1 and points the
// finger at it 0.3 s later.
class InBattleTutorial_0_0_1 : public FingerStepView {
public:
    static constexpr double FINGER_DELAY = 0.3;

protected:
    void _DoAdditionalThingsPost() override;
};
