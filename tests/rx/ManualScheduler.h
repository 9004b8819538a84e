/*
 * Lets a test drive time by hand: timers, hooks and posted work run only when the test calls a Run
 * method or DrainPosted. Scheduled work sits in shared Timer and Hook items, and the Disposable
 * handed back merely marks its item as cancelled; the run loops skip marked items and sweep them
 * out after the pass. Loops walk a separate list, so actions may schedule or cancel while running.
 * Only the posted queue is locked; the rest expects one thread.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "rx/MainThreadScheduler.h"

namespace rx::test {

// A main-thread scheduler on a virtual clock, for the rx tests: a frame advances both
// clocks (the scaled one by dt * TimeScale), drains posted work, runs next-frame work,
// fires due timers in due order, then the update and late-update hooks. It installs
// itself as rx::MainThread() for its lifetime.
class ManualScheduler : public IMainThreadScheduler {
public:
    ManualScheduler() { SetMainThreadScheduler(this); }
    // Clears the global scheduler instead of restoring an earlier one, so the lifetimes of two
    // instances must not overlap.
    ~ManualScheduler() override { SetMainThreadScheduler(nullptr); }
    ManualScheduler(const ManualScheduler&) = delete;
    ManualScheduler& operator=(const ManualScheduler&) = delete;

    double Now(TimeKind kind) const override { return kind == TimeKind::Scaled ? _scaled : _unscaled; }

    Disposable Schedule(double delaySeconds, TimeKind kind, std::function<void()> action) override {
        // The due time is counted on the clock chosen by kind: at a TimeScale of 0.5, a scaled
        // delay of 1 takes 2 unscaled seconds.
        auto timer =
            std::make_shared<Timer>(Timer{Now(kind) + delaySeconds, kind, _sequence++, std::move(action)});
        _timers.push_back(timer);
        return Cancel(timer);
    }

    Disposable ScheduleNextFrame(std::function<void()> action) override {
        auto hook = std::make_shared<Hook>(Hook{std::move(action)});
        _nextFrame.push_back(hook);
        return Cancel(hook);
    }

    Disposable EveryUpdate(std::function<void()> action) override {
        auto hook = std::make_shared<Hook>(Hook{std::move(action)});
        _update.push_back(hook);
        return Cancel(hook);
    }

    Disposable EveryLateUpdate(std::function<void()> action) override {
        auto hook = std::make_shared<Hook>(Hook{std::move(action)});
        _lateUpdate.push_back(hook);
        return Cancel(hook);
    }

    void Post(std::function<void()> action) override {
        std::lock_guard lock(_postMutex);
        _posted.push_back(std::move(action));
    }

    bool IsMainThread() const override { return true; }

    // Read once per frame, so a change counts from the next RunFrame; 0 holds scaled timers back
    // while unscaled ones go on.
    double TimeScale = 1.0;

    // One frame of dt unscaled seconds.
    void RunFrame(double dt = 1.0 / 60.0) {
        // The clocks move before any work runs, so actions see the new time and a timer with a
        // delay of dt fires in this very frame.
        _unscaled += dt;
        _scaled += dt * TimeScale;
        ++_frame;
        DrainPosted();
        RunHooks(_nextFrame, true);
        FireDueTimers();
        RunHooks(_update, false);
        RunHooks(_lateUpdate, false);
    }

    void RunFrames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) RunFrame(dt);
    }

    // Frames of dt until `seconds` of unscaled time have passed.
    void RunFor(double seconds, double dt = 1.0 / 60.0) {
        // The small slack absorbs rounding: from zero, ten steps of 0.1 add up to just under 1.0,
        // and without it RunFor(1.0, 0.1) would run an eleventh frame. A positive span needs a
        // positive dt, or the loop does not end.
        const double end = _unscaled + seconds - 1e-9;
        while (_unscaled < end) RunFrame(dt);
    }

    void DrainPosted() {
        // The queue is swapped out under the lock and run without it, so an action may call Post
        // without deadlocking; what it posts waits for the next drain.
        std::deque<std::function<void()>> posted;
        {
            std::lock_guard lock(_postMutex);
            posted.swap(_posted);
        }
        for (auto& action : posted) action();
    }

    std::int64_t Frame() const { return _frame; }
    // Cancelled timers stay in the list until the next firing pass, so they have to be left out of
    // the count here.
    std::size_t PendingTimers() const {
        std::size_t n = 0;
        for (const auto& t : _timers)
            if (!t->cancelled) ++n;
        return n;
    }
    std::size_t PostedCount() {
        std::lock_guard lock(_postMutex);
        return _posted.size();
    }

private:
    struct Timer {
        double due;
        TimeKind kind;
        std::uint64_t sequence;
        std::function<void()> action;
        bool cancelled = false;
    };
    struct Hook {
        std::function<void()> action;
        bool cancelled = false;
    };

    template <class X>
    static Disposable Cancel(const std::shared_ptr<X>& item) {
        // A weak reference keeps the handle from prolonging the item's life and makes a late
        // Dispose do nothing.
        std::weak_ptr<X> weak = item;
        return Disposable::Create([weak] {
            if (auto i = weak.lock()) {
                i->cancelled = true;
                // Frees whatever the action captured right away, although the item itself may wait
                // in its list for the sweep.
                i->action = nullptr;
            }
        });
    }

    void RunHooks(std::vector<std::shared_ptr<Hook>>& hooks, bool once) {
        // Actions may add hooks to the same vector while this loop runs; the copy keeps iteration
        // valid and leaves new hooks for a later pass.
        auto snapshot = hooks;
        // Emptied before the actions run, so next-frame work they schedule lands in the fresh list
        // and survives until the next frame.
        if (once) hooks.clear();
        for (auto& hook : snapshot) {
            if (hook->cancelled) continue;
            if (once) {
                hook->cancelled = true;
                auto action = std::move(hook->action);
                action();
            } else {
                auto action = hook->action;  // the hook may be cancelled while it runs
                action();
            }
        }
        std::erase_if(hooks, [](const auto& h) { return h->cancelled; });
    }

    // Timers due at this frame's time, earliest first (ties in scheduling order); timers
    // scheduled while firing wait for a later frame.
    void FireDueTimers() {
        std::vector<std::shared_ptr<Timer>> due;
        // The tolerance lets a delay of 1.0 fire on the tenth frame of 0.1, where the summed clock
        // is a hair below 1.0.
        for (auto& t : _timers)
            if (!t->cancelled && t->due <= Now(t->kind) + 1e-9) due.push_back(t);
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
            return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
        });
        for (auto& t : due) {
            // A timer fired earlier in this pass may have cancelled this one after it was
            // collected.
            if (t->cancelled) continue;
            // Marked before the action runs: if the action throws, the sweep below is skipped, yet
            // the timer cannot fire a second time.
            t->cancelled = true;
            auto action = std::move(t->action);
            action();
        }
        std::erase_if(_timers, [](const auto& t) { return t->cancelled; });
    }

    double _scaled = 0;
    double _unscaled = 0;
    std::int64_t _frame = 0;
    std::uint64_t _sequence = 0;
    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<Hook>> _nextFrame;
    std::vector<std::shared_ptr<Hook>> _update;
    std::vector<std::shared_ptr<Hook>> _lateUpdate;
    std::mutex _postMutex;
    std::deque<std::function<void()>> _posted;
};

}  // namespace rx::test
