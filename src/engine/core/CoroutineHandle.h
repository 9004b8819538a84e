#pragma once

#include <memory>

namespace engine {

namespace detail {
struct CoroutineTask;
}

// Names a started routine so that it can be stopped; empty when the routine was not
// started or has already ended.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    explicit CoroutineHandle(std::weak_ptr<detail::CoroutineTask> task) : _task(std::move(task)) {}

    bool IsRunning() const;
    const std::weak_ptr<detail::CoroutineTask>& Task() const { return _task; }

private:
    std::weak_ptr<detail::CoroutineTask> _task;
};

}  // namespace engine
