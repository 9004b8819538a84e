#pragma once

#include <functional>

// The help buttons' way to the tutorials: show the splash set at the top of the tutorial
// stack. The tutorials install the action; until they do, a press shows nothing. The
// action goes back to none at every singletons' reset. Main thread only.
class TutorialSplashes {
public:
    using Action = std::function<void()>;

    static void SetAction(Action action);
    static void Show();
};
