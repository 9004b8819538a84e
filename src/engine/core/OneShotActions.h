#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "rx/Disposable.h"

namespace engine {

// Actions run once at one point of the frame loop; one added while they run waits for
// the next time. Disposing an action before then cancels it.
class OneShotActions {
public:
    rx::Disposable Add(std::function<void()> action);
    void RunAll();
    std::size_t Count() const { return _pending.size(); }
    void Clear();

private:
    struct Entry {
        std::function<void()> action;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Entry>> _pending;
    std::vector<std::shared_ptr<Entry>> _running;
};

}  // namespace engine
