/*
 * Keeps timers in a heap with the earliest due at the front. Each entry shares its state with the
 * queue, while the disposable handed out watches that state weakly. Cancelling only marks the
 * state; the entry leaves the heap when it reaches the front in RunDue or in a bulk sweep.
 */
#include "engine/core/TimerQueue.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/detail/TimeCompare.h"

namespace engine {

rx::Disposable TimerQueue::Add(double due, std::function<void()> action) {
    auto state = std::make_shared<State>(State{std::move(action), false, this});
    _heap.push_back(Entry{due, _order++, state});
    std::push_heap(_heap.begin(), _heap.end(), Later);
    ++_live;
    std::weak_ptr<State> weak = state;
    return rx::Disposable::Create([weak] {
        auto s = weak.lock();
        // The flag is also set when a timer runs or is cleared, so disposing twice or late cannot
        // lower the live count again.
        if (!s || s->cancelled) return;
        s->cancelled = true;
        s->action = nullptr;
        if (s->queue) s->queue->Cancelled();
    });
}

void TimerQueue::Cancelled() {
    --_live;
    // Entries RunDue has taken out for a later frame are live but not held, hence the guard.
    const std::size_t dropped = _heap.size() > _live ? _heap.size() - _live : 0;
    // With 100 entries held, 50 cancelled ones stay, while the 51st starts the sweep (102 > 100).
    if (_heap.size() < COMPACT_FROM || dropped * 2 <= _heap.size()) return;
    std::erase_if(_heap, [](const Entry& entry) { return entry.state->cancelled; });
    std::make_heap(_heap.begin(), _heap.end(), Later);
}

void TimerQueue::RunDue(double now, std::uint64_t made) {
    std::vector<Entry> later;
    while (!_heap.empty() && detail::IsDue(now, _heap.front().due)) {
        std::pop_heap(_heap.begin(), _heap.end(), Later);
        Entry entry = std::move(_heap.back());
        _heap.pop_back();
        if (entry.state->cancelled) continue;
        // Set aside until the loop ends: pushed straight back, a due entry would return to the
        // front for ever.
        if (entry.order >= made) {
            later.push_back(std::move(entry));
            continue;
        }
        entry.state->cancelled = true;  // ran: disposing it later does nothing
        entry.state->queue = nullptr;
        --_live;
        auto action = std::move(entry.state->action);
        try {
            action();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    for (auto& entry : later) {
        _heap.push_back(std::move(entry));
        std::push_heap(_heap.begin(), _heap.end(), Later);
    }
}

void TimerQueue::Clear() {
    for (auto& entry : _heap) {
        entry.state->cancelled = true;
        entry.state->queue = nullptr;
        entry.state->action = nullptr;
    }
    _heap.clear();
    _live = 0;
}

}  // namespace engine
