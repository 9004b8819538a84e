#pragma once

#include "engine/core/Transform.h"

class VDialogs;

// The story dialog player's template "Dialogs" as scene content: the window's animator (states
// "Show" and "Hide"), the left and right speaker places with their animators (state "Show"),
// the speaker's name, the line's text and the next button bound to the player. Made inactive
// under the parent; the battle and the quest dialog queue play copies of it.
class StoryDialogsContent {
public:
    static VDialogs* Build(engine::Transform* parent);
};
