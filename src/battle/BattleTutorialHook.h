#pragma once

#include <functional>

// The battle controller's way to the battle tutorials: once the join's reply has named the
// mission, the controller calls Start. The tutorials install the action; until they do, and
// again after every singletons' reset, Start does nothing. Main thread only.
class BattleTutorialHook {
public:
    using Action = std::function<void()>;

    static void SetAction(Action action);
    static void Start();
};
