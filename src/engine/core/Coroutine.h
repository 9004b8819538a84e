#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "rx/MainThreadScheduler.h"

namespace engine {

class MonoBehaviour;

namespace detail {
struct CoroutineTask;
}

// A routine that runs across frames: a function returning Coroutine that uses co_await
// on WaitForSeconds, WaitForSecondsRealtime, WaitForNextFrame, WaitForEndOfFrame,
// WaitUntil, WaitWhile or another Coroutine (which then runs to its end inside this
// one). It does nothing until started with MonoBehaviour::StartCoroutine (or the
// engine's StartCoroutine); an exception leaving it is logged and ends it.
//
// GCC 12 destroys a lambda temporary that captures by value twice when it is made inside
// the co_await expression itself. Name the predicate first:
//     auto ready = [state] { return state->ready; };
//     co_await WaitUntil{ready};
class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::CoroutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Coroutine* awaitedBy = nullptr;  // the object in the awaiting frame that owns this one
        std::exception_ptr exception;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool IsDone() const { return !_handle || _handle.done(); }
    Handle handle() const { return _handle; }

    // Awaiting a routine starts it inside the awaiting one; the awaiting one goes on
    // when it ends (an exception it ends with is rethrown there).
    bool await_ready() const noexcept { return IsDone(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const {
        if (_handle && _handle.promise().exception) std::rethrow_exception(_handle.promise().exception);
    }

    // Frees this routine, suspended with `innermost` the deepest routine it awaits, one frame
    // at a time from the innermost out: each lets go of its owner first, so no destructor
    // reaches down the chain and the stack stays flat however deep it is.
    void DestroyFromInnermost(std::coroutine_handle<> innermost);

private:
    explicit Coroutine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    Handle _handle;
};

namespace detail {

// What a running routine waits for before it is resumed.
struct CoroutineWait {
    enum class Kind { None, NextFrame, Seconds, EndOfFrame, Until };
    Kind kind = Kind::None;
    rx::TimeKind clock = rx::TimeKind::Scaled;
    double due = 0.0;
    std::function<bool()> condition;
    bool resumeWhen = true;  // WaitWhile resumes when the condition turns false
    std::int64_t frame = 0;
    std::uint64_t stamp = 0;  // order of the wait among every wait made
};

// One started routine: its outermost frame, the innermost one to resume, and its wait.
struct CoroutineTask {
    Coroutine root;
    std::coroutine_handle<> leaf;  // kept at every hand-off and wait, so it never names a freed frame
    // The frame to run next when one routine hands over to another (starts a nested one,
    // or ends into the one awaiting it). The runner resumes it from its own loop, so a
    // chain of hand-offs never nests calls on the stack.
    std::coroutine_handle<> next;
    CoroutineWait wait;
    MonoBehaviour* owner = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

}  // namespace detail

inline std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (!promise.continuation) return std::noop_coroutine();
    if (!promise.task) return promise.continuation;
    promise.task->leaf = promise.continuation;
    promise.task->next = promise.continuation;
    return std::noop_coroutine();
}

inline std::coroutine_handle<> Coroutine::await_suspend(Handle awaiting) noexcept {
    auto& promise = _handle.promise();
    promise.task = awaiting.promise().task;
    promise.continuation = awaiting;
    promise.awaitedBy = this;
    if (!promise.task) return _handle;
    promise.task->leaf = _handle;
    promise.task->next = _handle;
    return std::noop_coroutine();
}

inline void Coroutine::DestroyFromInnermost(std::coroutine_handle<> innermost) {
    if (_handle && !_handle.done() && innermost) {
        auto frame = Handle::from_address(innermost.address());
        while (frame && frame != _handle) {
            auto& promise = frame.promise();
            const auto parent =
                promise.continuation ? Handle::from_address(promise.continuation.address()) : Handle();
            if (promise.awaitedBy) promise.awaitedBy->_handle = {};
            frame.destroy();
            frame = parent;
        }
    }
    Reset();
}

}  // namespace engine
