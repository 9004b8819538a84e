/*
 * Passes closures from posting threads to one draining thread through two vectors. Post appends to
 * the pending one under the mutex; Drain swaps it out under the lock and runs the actions
 * unlocked, so an action may post again without a deadlock. The running vector has no lock of its
 * own, so drains must not overlap or nest.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Debug.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    bool wake = false;
    {
        std::lock_guard lock(_mutex);
        if (_closed) return;
        _pending.push_back(std::move(action));
        // Only the first post of a batch wakes a waiter; the drain takes the whole batch.
        wake = _waiting;
        _waiting = false;
    }
    if (wake) _posted.notify_all();
}

int MainThreadQueue::Drain() {
    {
        std::lock_guard lock(_mutex);
        _running.swap(_pending);
    }
    const int count = static_cast<int>(_running.size());
    for (auto& action : _running) {
        try {
            action();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    _running.clear();  // keeps its capacity: no allocation per frame once warm
    return count;
}

bool MainThreadQueue::WaitForWork(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(_mutex);
    // The loop absorbs spurious wake-ups and sets the flag again before each wait, since Post
    // clears it.
    while (_pending.empty() && !_closed) {
        _waiting = true;
        if (_posted.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    _waiting = false;
    return !_pending.empty();
}

bool MainThreadQueue::HasWork() const {
    std::lock_guard lock(_mutex);
    return !_pending.empty();
}

void MainThreadQueue::Close() {
    // Declared outside the locked block, so the dropped closures are destroyed after the mutex is
    // released; a destructor that posts would otherwise deadlock.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _closed = true;
        dropped.swap(_pending);
    }
    _posted.notify_all();
}

}  // namespace engine
