#pragma once

#include "tutorial/battle/FingerStepView.h"
#include "tutorial/battle/HighlightCompletion.h"

// The second mission's choose-a-target step: completes when a skill is picked up or put
// down; marks the opponent's creatures in slots 1 and 2 and points the finger 0.01 s later.
class InBattleTutorial_0_1_0_1 : public FingerStepView {
public:
    static constexpr double FINGER_DELAY = 0.01;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void _DoAdditionalThingsPost() override;

private:
    HighlightCompletion _highlight;
};
