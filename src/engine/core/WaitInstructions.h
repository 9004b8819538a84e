#pragma once

#include <functional>

#include "engine/core/Coroutine.h"

namespace engine {

// What a Coroutine can wait for. Each resumes the routine in the coroutine phase of the
// frame loop (after Update), except WaitForEndOfFrame (after LateUpdate, in the same
// frame).

// Scaled game time: stretched by the time scale, stopped at 0.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Unscaled time: keeps running while the time scale is 0.
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle routine) const;
    void await_resume() const noexcept {}
};

// The next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Checked once per frame, first in the frame after the wait began; goes on at once when
// it already holds.
struct WaitUntil {
    // A constructor, not an aggregate: GCC 12 destroys an aggregate's member twice when the
    // aggregate is made inside a co_await expression.
    explicit WaitUntil(std::function<bool()> until) : condition(std::move(until)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Coroutine::Handle routine);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> whileTrue) : condition(std::move(whileTrue)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition || !condition(); }
    void await_suspend(Coroutine::Handle routine);
    void await_resume() const noexcept {}
};

}  // namespace engine
