/*
 * Runs actions later through the main-thread scheduler and keeps each timer's handle under a
 * rising id, so a firing callback removes its own entry before running its action.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "rx/Disposable.h"
#include "rx/MainThreadScheduler.h"

namespace rx::detail {

// The pending one-shot timers of one operator instance: a fired timer leaves the set,
// and disposing the set cancels the rest.
class TimerSet : public std::enable_shared_from_this<TimerSet> {
public:
    void Schedule(double delaySeconds, TimeKind kind, std::function<void()> action) {
        if (_disposed) return;
        const std::uint64_t id = _nextId++;
        // The set holds the timer and the timer holds its callback, so a strong pointer would form
        // a cycle. A shared_ptr must already own the set.
        std::weak_ptr<TimerSet> weak = shared_from_this();
        Disposable timer = MainThread().Schedule(delaySeconds, kind, [weak, id, action = std::move(action)] {
            auto self = weak.lock();
            if (!self || self->_disposed) return;
            self->_pending.erase(id);
            action();
        });
        _pending.emplace(id, std::move(timer));
    }

    void Dispose() {
        _disposed = true;
        // Emptied before the loop, so a timer's disposal that reaches back here cannot change the
        // map being walked.
        auto pending = std::move(_pending);
        _pending.clear();
        for (auto& [id, timer] : pending) timer.Dispose();
    }

    std::size_t Count() const { return _pending.size(); }

private:
    std::map<std::uint64_t, Disposable> _pending;
    std::uint64_t _nextId = 0;
    bool _disposed = false;
};

}  // namespace rx::detail
