#pragma once

#include <functional>

// The windows' help buttons show the tutorial splash set at the top of the tutorials'
// stack. The tutorials install the action; until then a press does nothing. The reset of
// singletons removes it.
class HelpSplashes {
public:
    static void SetShow(std::function<void()> show);
    static void Show();
};
