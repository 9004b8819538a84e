/*
 * Activates the two marks once, when the component starts.
 */
#include "tutorial/battle/InBattleTutorial_0_2_UseScroll.h"

#include "tutorial/battle/TargetMarkers.h"

void InBattleTutorial_0_2_UseScroll::Start() {
    TargetMarkers::Show({"1_1", "1_2"});
}
