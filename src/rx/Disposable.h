#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace rx {

class IDisposableOwner;

// A handle to something that can be undone once: a subscription, a timer, a handler.
// Copies share one state; dropping a handle does not dispose it (as with any
// subscription, it lives until disposed or until its source ends).
class Disposable {
public:
    Disposable() = default;

    static Disposable Create(std::function<void()> onDispose);
    static Disposable Empty() { return Create(nullptr); }

    // Runs the action the first time only; later calls do nothing. A subscription may
    // end on the thread that feeds it, so the first call is decided atomically.
    void Dispose() const;
    // True once disposed; the handle of a subscription also reads as disposed once the
    // subscription ended by itself.
    bool IsDisposed() const;
    bool IsEmpty() const { return !_state; }

    // Ties this handle to the owner's lifetime (see IDisposableOwner); returns it.
    Disposable AddTo(IDisposableOwner& owner) const;

    // Two handles are equal when they share one state.
    bool operator==(const Disposable& other) const { return _state == other._state; }

private:
    struct State {
        std::function<void()> onDispose;  // touched only by the call that disposes
        std::atomic<bool> disposed{false};
    };
    std::shared_ptr<State> _state;
};

// Something that disposes what it is given when its own life ends (a scene object, a
// composite). `AddTo` ties a subscription to such an owner.
class IDisposableOwner {
public:
    virtual ~IDisposableOwner() = default;
    // An owner that has already ended disposes the handle at once.
    virtual void AddDisposable(Disposable disposable) = 0;
};

inline Disposable AddTo(Disposable disposable, IDisposableOwner& owner) {
    owner.AddDisposable(disposable);
    return disposable;
}

}  // namespace rx
