#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "rx/Disposable.h"

namespace engine {

// Actions run every frame at one point of the frame loop, in the order they were added,
// until disposed. One added while they run starts in the next frame; one disposed while
// they run is not called again.
class FrameCallbacks {
public:
    FrameCallbacks() = default;
    FrameCallbacks(const FrameCallbacks&) = delete;
    FrameCallbacks& operator=(const FrameCallbacks&) = delete;
    ~FrameCallbacks() { Clear(); }

    rx::Disposable Add(std::function<void()> action);
    void RunAll();
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        std::function<void()> action;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    std::shared_ptr<bool> _removedFlag = std::make_shared<bool>(false);
};

}  // namespace engine
