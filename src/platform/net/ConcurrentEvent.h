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
// thread. Once the handle that Add returned is disposed, its handler is neither running
// nor called again, so a subscriber may go away right after disposing (a handler may
// dispose its own handle).
template <typename... Args>
class ConcurrentEvent {
public:
    using Handler = std::function<void(Args...)>;

    ConcurrentEvent() : _state(std::make_shared<State>()) {}
    ConcurrentEvent(const ConcurrentEvent&) = delete;
    ConcurrentEvent& operator=(const ConcurrentEvent&) = delete;

    rx::Disposable Add(Handler handler) {
        auto entry = std::make_shared<Entry>();
        entry->handler = std::move(handler);
        {
            std::lock_guard lock(_state->mutex);
            auto entries = std::make_shared<List>(*_state->entries);
            entries->push_back(entry);
            _state->entries = std::move(entries);
        }
        return rx::Disposable::Create(
            [weakState = std::weak_ptr<State>(_state), weakEntry = std::weak_ptr<Entry>(entry)] {
                auto entry = weakEntry.lock();
                if (!entry) return;
                {
                    // Waits for a call in progress on another thread.
                    std::lock_guard call(entry->callMutex);
                    entry->removed = true;
                }
                if (auto state = weakState.lock()) {
                    std::lock_guard lock(state->mutex);
                    auto entries = std::make_shared<List>(*state->entries);
                    std::erase(*entries, entry);
                    state->entries = std::move(entries);
                }
            });
    }

    void Raise(Args... args) const {
        // The list is replaced, never changed, by Add and removal: a raise holds the one it
        // began with without copying it (a raise for every message received).
        std::shared_ptr<const List> entries;
        {
            std::lock_guard lock(_state->mutex);
            entries = _state->entries;
        }
        for (const auto& entry : *entries) {
            std::lock_guard call(entry->callMutex);
            if (!entry->removed) entry->handler(args...);
        }
    }

private:
    struct Entry {
        std::recursive_mutex callMutex;
        bool removed = false;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    struct State {
        std::mutex mutex;
        std::shared_ptr<const List> entries = std::make_shared<const List>();
    };
    std::shared_ptr<State> _state;
};

}  // namespace platform
