#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rx/Disposable.h"

namespace engine {

// Actions due at a time on one clock, run in due order (ties in the order they were
// added). Cancelled timers are dropped when they come up, and at once in bulk once they
// make up more than half of the queue: a request timer cancelled by its answer must not
// stay held until its due time (or for ever while the clock stands still).
class TimerQueue {
public:
    TimerQueue() = default;
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;
    ~TimerQueue() { Clear(); }

    rx::Disposable Add(double due, std::function<void()> action);
    // Marks the timers made so far, for RunDue.
    std::uint64_t Made() const { return _order; }
    // Runs every timer due at `now` among those made before the mark `made` was taken; the
    // rest wait for a later call even if already due, so a zero-delay timer that re-arms
    // itself runs once per frame.
    void RunDue(double now, std::uint64_t made);
    // Timers not yet run nor cancelled.
    std::size_t Count() const { return _live; }
    // Entries held, cancelled ones not yet dropped included.
    std::size_t Held() const { return _heap.size(); }
    void Clear();

private:
    struct State {
        std::function<void()> action;
        bool cancelled = false;
        TimerQueue* queue;
    };
    struct Entry {
        double due;
        std::uint64_t order;
        std::shared_ptr<State> state;
    };
    static bool Later(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }

    // Below this many entries a cancelled one waits for its turn: not worth a pass.
    static constexpr std::size_t COMPACT_FROM = 64;
    void Cancelled();

    std::vector<Entry> _heap;
    std::uint64_t _order = 0;
    std::size_t _live = 0;
};

}  // namespace engine
