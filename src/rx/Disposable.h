#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace rx {

class IDisposableOwner;

// A handle to something that can be undone once: a subscription, a timer, a handler.
// Copies share one state; dropping a handle does not dispose it (as with any
// subscription, it lives until disposed or until its source ends).
class Disposable {
public:
    // What a handle undoes. Something undone as a whole may be its own state (derive and
    // implement OnDispose), so that its handle costs no allocation of its own.
    class State {
    public:
        State() = default;
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        virtual ~State() = default;

    protected:
        // Called by the first Dispose only; the state is kept alive until it returns.
        virtual void OnDispose() = 0;

    private:
        friend class Disposable;
        std::atomic<bool> _disposed{false};
    };

    Disposable() = default;
    // A handle on a state of the caller's own type.
    explicit Disposable(std::shared_ptr<State> state) : _state(std::move(state)) {}

    static Disposable Create(std::function<void()> onDispose);
    // A function object is kept in the handle's state itself: one allocation.
    template <class F>
    requires(std::is_class_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, std::function<void()>> &&
             std::is_invocable_v<std::decay_t<F>&>)
    static Disposable Create(F&& onDispose) {
        return Disposable(std::make_shared<Action<std::decay_t<F>>>(std::forward<F>(onDispose)));
    }
    static Disposable Empty();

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
    template <class F>
    class Action final : public State {
    public:
        template <class G>
        explicit Action(G&& action) : _action(std::in_place, std::forward<G>(action)) {}

    private:
        void OnDispose() override {
            // Moved out first: the action may drop the last reference to whatever owns it,
            // and what it holds is let go once it has run.
            F action = std::move(*_action);
            _action.reset();
            action();
        }

        std::optional<F> _action;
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
