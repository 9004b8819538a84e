#pragma once

#include "engine/core/Transform.h"

class VReward;

// The battle result window's template as scene content: the window with its open and close
// animation, the win and lose titles, the reward tiles with one counted template, the hint,
// the message and the close button. Made under the parent as it is; callers copy it
// (FullscreenCreator) and show the copy as a window.
class RewardWindowContent {
public:
    static VReward* Build(engine::Transform* parent);
};
