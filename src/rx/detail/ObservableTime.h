#pragma once

// Time-based members of rx::Observable and the time factories. They run on
// rx::MainThread(). Included by rx/Observable.h only.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "rx/TimeoutException.h"
#include "rx/detail/TimerSet.h"

namespace rx {

template <class T>
Observable<T> Observable<T>::Delay(double seconds, TimeKind kind) const {
    return Observable([source = *this, seconds = std::max(0.0, seconds), kind](const Observer<T>& o) {
        auto timers = std::make_shared<detail::TimerSet>();
        Disposable subscription = source.Subscribe(Observer<T>(
            [o, timers, seconds, kind](const T& v) {
                timers->Schedule(seconds, kind, [o, v] { o.OnNext(v); });
            },
            [o, timers](std::exception_ptr e) {
                timers->Dispose();
                o.OnError(e);
            },
            [o, timers, seconds, kind] { timers->Schedule(seconds, kind, [o] { o.OnCompleted(); }); }));
        return Disposable::Create([subscription, timers] {
            subscription.Dispose();
            timers->Dispose();
        });
    });
}

template <class T>
Observable<T> Observable<T>::Timeout(double seconds, TimeKind kind) const {
    return Observable([source = *this, seconds = std::max(0.0, seconds), kind](const Observer<T>& o) {
        struct State {
            Disposable timer;
            std::uint64_t generation = 0;
        };
        auto state = std::make_shared<State>();
        std::weak_ptr<State> weak = state;
        auto restart = [o, weak, seconds, kind] {
            auto s = weak.lock();
            if (!s || o.IsStopped()) return;
            s->timer.Dispose();
            const std::uint64_t generation = ++s->generation;
            s->timer = MainThread().Schedule(seconds, kind, [o, weak, generation] {
                auto current = weak.lock();
                if (current && current->generation == generation)
                    o.OnError(std::make_exception_ptr(TimeoutException()));
            });
        };
        restart();
        Disposable subscription = source.Subscribe(Observer<T>(
            [o, restart](const T& v) {
                restart();
                o.OnNext(v);
            },
            [o](std::exception_ptr e) { o.OnError(e); }, [o] { o.OnCompleted(); }));
        return Disposable::Create([state, subscription] {
            ++state->generation;
            state->timer.Dispose();
            subscription.Dispose();
        });
    });
}

template <class T>
Observable<T> Observable<T>::ObserveOnMainThread() const {
    return Observable([source = *this](const Observer<T>& o) {
        // The downstream observer is checked again on the main thread, so nothing is
        // delivered there after it has been disposed.
        return source.Subscribe(
            Observer<T>([o](const T& v) { PostToMainThread([o, v] { o.OnNext(v); }); },
                        [o](std::exception_ptr e) { PostToMainThread([o, e] { o.OnError(e); }); },
                        [o] { PostToMainThread([o] { o.OnCompleted(); }); }));
    });
}

namespace detail {

// A periodic timer aimed at fixed points start + due + n * period, so that ticks do
// not drift with the frame rate. A tick already overdue comes in the next frame.
class PeriodicTimer : public std::enable_shared_from_this<PeriodicTimer> {
public:
    PeriodicTimer(Observer<std::int64_t> observer, double due, double period, TimeKind kind)
        : _observer(std::move(observer)),
          _due(due),
          _period(period),
          _kind(kind),
          _start(MainThread().Now(kind)) {}

    void ScheduleNext() {
        if (_stopped) return;
        const double delay = _start + _due + static_cast<double>(_count) * _period - MainThread().Now(_kind);
        // The pending action owns the timer; the subscription only refers to it.
        auto self = shared_from_this();
        auto tick = [self] { self->Tick(); };
        if (_count > 0 && delay <= 0)
            _timer = MainThread().ScheduleNextFrame(std::move(tick));
        else
            _timer = MainThread().Schedule(std::max(0.0, delay), _kind, std::move(tick));
    }

    void Stop() {
        _stopped = true;
        Disposable timer = std::move(_timer);
        _timer = Disposable();
        timer.Dispose();
    }

private:
    void Tick() {
        if (_stopped) return;
        const std::int64_t n = _count++;
        _observer.OnNext(n);
        if (_observer.IsStopped()) {
            _stopped = true;
            return;
        }
        ScheduleNext();
    }

    Observer<std::int64_t> _observer;
    double _due;
    double _period;
    TimeKind _kind;
    double _start;
    std::int64_t _count = 0;
    bool _stopped = false;
    Disposable _timer;
};

}  // namespace detail

// One value (0) after `seconds`, then completion.
inline Observable<std::int64_t> Timer(double seconds, TimeKind kind = TimeKind::Scaled) {
    return Observable<std::int64_t>(
        [seconds = std::max(0.0, seconds), kind](const Observer<std::int64_t>& o) {
            return MainThread().Schedule(seconds, kind, [o] {
                o.OnNext(0);
                o.OnCompleted();
            });
        });
}

// Values 0, 1, 2... the first after `dueSeconds`, then every `periodSeconds`.
inline Observable<std::int64_t> Timer(double dueSeconds, double periodSeconds,
                                      TimeKind kind = TimeKind::Scaled) {
    return Observable<std::int64_t>([due = std::max(0.0, dueSeconds), period = std::max(0.0, periodSeconds),
                                     kind](const Observer<std::int64_t>& o) {
        auto timer = std::make_shared<detail::PeriodicTimer>(o, due, period, kind);
        timer->ScheduleNext();
        std::weak_ptr<detail::PeriodicTimer> weak = timer;
        return Disposable::Create([weak] {
            if (auto t = weak.lock()) t->Stop();
        });
    });
}

// Values 0, 1, 2... every `periodSeconds`, the first one period after the subscription.
inline Observable<std::int64_t> Interval(double periodSeconds, TimeKind kind = TimeKind::Scaled) {
    return Timer(periodSeconds, periodSeconds, kind);
}

// One value at the start of the next frame, then completion.
inline Observable<Unit> NextFrame() {
    return Observable<Unit>([](const Observer<Unit>& o) {
        return MainThread().ScheduleNextFrame([o] {
            o.OnNext(Unit{});
            o.OnCompleted();
        });
    });
}

// The frame count since the subscription (0, 1, ...) every frame after Update.
inline Observable<std::int64_t> EveryUpdate() {
    return Observable<std::int64_t>([](const Observer<std::int64_t>& o) {
        auto count = std::make_shared<std::int64_t>(0);  // the scheduler may copy the action
        return MainThread().EveryUpdate([o, count] { o.OnNext((*count)++); });
    });
}

// The same after LateUpdate.
inline Observable<std::int64_t> EveryLateUpdate() {
    return Observable<std::int64_t>([](const Observer<std::int64_t>& o) {
        auto count = std::make_shared<std::int64_t>(0);
        return MainThread().EveryLateUpdate([o, count] { o.OnNext((*count)++); });
    });
}

}  // namespace rx
