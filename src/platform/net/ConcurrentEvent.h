#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "rx/Disposable.h"

namespace platform {

// An event that one thread raises and others subscribe to. Handlers run on the raising
// thread, outside the lock, so a handler may add or remove handlers. A handler removed
// while another thread is raising may still see that one raise; subscribers that must
// not be reached after they leave guard themselves (the network clients' users move
// every event to the main thread and check there).
template <typename... Args>
class ConcurrentEvent {
public:
    using Handler = std::function<void(Args...)>;

    ConcurrentEvent() : _state(std::make_shared<State>()) {}
    ConcurrentEvent(const ConcurrentEvent&) = delete;
    ConcurrentEvent& operator=(const ConcurrentEvent&) = delete;

    rx::Disposable Add(Handler handler) {
        std::uint64_t id = 0;
        {
            std::lock_guard lock(_state->mutex);
            id = ++_state->nextId;
            _state->handlers.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
        }
        return rx::Disposable::Create([weak = std::weak_ptr<State>(_state), id] {
            if (auto state = weak.lock()) {
                std::lock_guard lock(state->mutex);
                std::erase_if(state->handlers, [id](const auto& entry) { return entry.first == id; });
            }
        });
    }

    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Handler>> handlers;
        {
            std::lock_guard lock(_state->mutex);
            handlers.reserve(_state->handlers.size());
            for (const auto& entry : _state->handlers) handlers.push_back(entry.second);
        }
        for (const auto& handler : handlers) (*handler)(args...);
    }

private:
    struct State {
        std::mutex mutex;
        std::uint64_t nextId = 0;
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> handlers;
    };
    std::shared_ptr<State> _state;
};

}  // namespace platform
