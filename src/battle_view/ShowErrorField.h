#pragma once

#include "engine/core/MonoBehaviour.h"

// The refusal text the battle screen shows; the end of its animation (the message
// "AnimationEndsHandle") removes it.
class ShowErrorField : public engine::MonoBehaviour {
public:
    ShowErrorField();

    void AnimationEndsHandle();
};
