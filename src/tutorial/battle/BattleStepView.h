#pragma once

#include <string>

#include "tutorial/ParticleTutorial.h"

// The base of the battle tutorials' step views. A step whose element is not in the scene
// says so in a warning and completes at once, as a press would complete it, so the player
// is never left before a control that is not there.
class BattleStepView : public ParticleTutorial {
protected:
    void OnEnable() override;
    // Logs that `what` is missing and completes the step's InBattleSplash. The step may be
    // hidden or gone when this returns.
    void EndBattleStep(const std::string& what);
};
