#pragma once

#include "engine/core/Transform.h"

class QuestDialogPresenter;

// The mission-quest dialog's template as scene content: the dialog with its open and close
// animation, and under "Content" the header text, the open and completed header looks, the
// particles border, the description, the rewards, the requirement rows and the complete
// button with its label. Made inactive under the parent; the quest dialog queue shows copies.
class QuestDialogContent {
public:
    static QuestDialogPresenter* Build(engine::Transform* parent);
};
