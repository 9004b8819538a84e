#pragma once

#include "engine/core/MonoBehaviour.h"

// The third mission's use-the-scroll step: marks the opponent's creatures in slots 1 and 2.
class InBattleTutorial_0_2_UseScroll : public engine::MonoBehaviour {
protected:
    void Start() override;
};
