#pragma once

#include <functional>
#include <memory>

#include "rx/Disposable.h"
#include "rx/Event.h"

namespace engine {

namespace detail {
struct AsyncOperationState {
    float progress = 0.0f;
    bool done = false;
    bool allowSceneActivation = true;
    rx::Event<> completed;
};
}  // namespace detail

// The progress of a scene load or unload that completes over the coming frames. A load
// reaches 0.9 when its content is ready and waits there while scene activation is not
// allowed; progress is 1 once done. Copies share one operation; an empty one (from a
// request that was refused) reads as done with no effect.
class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<detail::AsyncOperationState> state) : _state(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(_state); }
    float progress() const { return _state ? _state->progress : 1.0f; }
    bool isDone() const { return !_state || _state->done; }
    bool allowSceneActivation() const { return !_state || _state->allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) {
        if (_state) _state->allowSceneActivation = allow;
    }
    // Called when the operation completes; at once if it already has.
    rx::Disposable OnCompleted(std::function<void()> handler) const {
        if (!handler) return rx::Disposable::Empty();
        if (isDone()) {
            handler();
            return rx::Disposable::Empty();
        }
        return _state->completed.Add(std::move(handler));
    }

private:
    std::shared_ptr<detail::AsyncOperationState> _state;
};

}  // namespace engine
