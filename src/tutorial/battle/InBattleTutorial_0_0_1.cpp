/*
 * Marks the target first, then schedules the finger through the base.
 */
#include "tutorial/battle/InBattleTutorial_0_0_1.h"

#include "tutorial/battle/TargetMarkers.h"

void InBattleTutorial_0_0_1::_DoAdditionalThingsPost() {
    TargetMarkers::Show({"0_1"});
    ShowFingerAfter(FINGER_DELAY);
}
