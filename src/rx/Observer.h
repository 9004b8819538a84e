#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "rx/Disposable.h"

namespace rx {

namespace detail {
template <class T>
class SubjectCore;
}

// The receiving end of a stream. Copies share one state; the first OnError or
// OnCompleted ends it, after which (and after disposal) nothing more is delivered.
// Ending disposes the subscription it is fed by. An error with no handler is
// rethrown so that it cannot vanish.
template <class T>
class Observer {
public:
    using NextFn = std::function<void(const T&)>;
    using ErrorFn = std::function<void(std::exception_ptr)>;
    using CompletedFn = std::function<void()>;

    Observer() = default;
    explicit Observer(NextFn onNext, ErrorFn onError = nullptr, CompletedFn onCompleted = nullptr)
        : _state(std::make_shared<State>(std::move(onNext), std::move(onError), std::move(onCompleted))) {}

    void OnNext(const T& value) const {
        // A local reference keeps the callbacks alive should the call drop the last handle.
        auto state = _state;
        if (state) state->Next(value);
    }

    void OnError(std::exception_ptr error) const {
        auto state = _state;
        if (!state || !state->Stop()) return;
        if (!error) error = std::make_exception_ptr(std::logic_error("rx: OnError without an error"));
        EndGuard guard{state.get()};
        if (state->onError)
            state->onError(error);
        else
            std::rethrow_exception(error);
    }

    void OnCompleted() const {
        auto state = _state;
        if (!state || !state->Stop()) return;
        EndGuard guard{state.get()};
        if (state->onCompleted) state->onCompleted();
    }

    bool IsStopped() const { return !_state || _state->control->stopped.load(std::memory_order_acquire); }

    // The subscription feeding this observer; disposed at once if the observer has ended.
    void SetUpstream(Disposable upstream) const {
        if (_state)
            _state->control->link.Set(std::move(upstream));
        else
            upstream.Dispose();
    }

    // Disposing the result stops delivery and disposes the upstream subscription; the end
    // disposes it too, so the handle of a subscription that ended reads as disposed and
    // the sets holding it can drop it. The handle owns the upstream (what undoes the
    // subscription) but not the observer, which its source holds: so a source that drops
    // its observer can still be undone, and a callback that keeps its own subscription
    // handle makes no ownership cycle.
    Disposable AsDisposable() const { return _state ? _state->Handle() : Disposable::Empty(); }

    // Identity of the shared state, for removal from lists.
    const void* Id() const { return _state.get(); }
    bool operator==(const Observer& other) const { return _state == other._state; }

private:
    friend class detail::SubjectCore<T>;

    // The upstream subscription; disposed once, and anything set after that at once.
    struct Link {
        std::mutex mutex;  // a source may end on another thread
        Disposable upstream;
        bool disposed = false;

        void Set(Disposable d) {
            {
                std::lock_guard lock(mutex);
                if (!disposed) {
                    upstream = std::move(d);
                    return;
                }
            }
            d.Dispose();
        }
        void Dispose() {
            Disposable d;
            {
                std::lock_guard lock(mutex);
                disposed = true;
                d = std::exchange(upstream, Disposable());
            }
            d.Dispose();
        }
    };

    // What the subscription handle undoes: shared by the observer and its handle, and
    // the handle's own state.
    class Control final : public Disposable::State {
    public:
        std::atomic<bool> stopped{false};
        Link link;

    private:
        void OnDispose() override {
            stopped.store(true, std::memory_order_release);
            link.Dispose();
        }
    };

    struct State {
        State(NextFn n, ErrorFn e, CompletedFn c)
            : onNext(std::move(n)), onError(std::move(e)), onCompleted(std::move(c)) {}

        void Next(const T& value) {
            if (!control->stopped.load(std::memory_order_acquire) && onNext) onNext(value);
        }
        bool Stop() { return !control->stopped.exchange(true, std::memory_order_acq_rel); }

        // The handle holds only this, never the callbacks.
        Disposable Handle() const { return Disposable(control); }

        NextFn onNext;
        ErrorFn onError;
        CompletedFn onCompleted;
        std::shared_ptr<Control> control = std::make_shared<Control>();
    };

    struct EndGuard {
        State* state;
        ~EndGuard() { state->Handle().Dispose(); }
    };

    // For fan-out from a snapshot that already holds a reference: skips the local copy.
    void DeliverNext(const T& value) const {
        if (_state) _state->Next(value);
    }

    std::shared_ptr<State> _state;
};

}  // namespace rx
