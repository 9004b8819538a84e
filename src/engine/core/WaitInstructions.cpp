/*
 * Suspends coroutines by recording in their task what they wait for; nothing here resumes them.
 * Each await_suspend calls BeginWait first, which replaces the previous record and stamps the new
 * one, and then adds the due time or condition its kind needs.
 */
#include "engine/core/WaitInstructions.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

detail::CoroutineWait& BeginWait(Coroutine::Handle routine, detail::CoroutineWait::Kind kind) {
    Engine& engine = Engine::Current();
    detail::CoroutineTask& task = *routine.promise().task;
    task.leaf = routine;
    // Drops whatever the last wait left, such as its condition, before the new fields are filled
    // in.
    task.wait = {};
    task.wait.kind = kind;
    task.wait.frame = engine.frameCount();
    task.wait.stamp = engine.Coroutines().NextStamp();
    return task.wait;
}

}  // namespace

void WaitForSeconds::await_suspend(Coroutine::Handle routine) const {
    auto& wait = BeginWait(routine, detail::CoroutineWait::Kind::Seconds);
    wait.clock = rx::TimeKind::Scaled;
    // The due time has to come from the clock named above: at scaled time 10, waiting 2 seconds is
    // due at 12.
    wait.due = Engine::Current().time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle routine) const {
    auto& wait = BeginWait(routine, detail::CoroutineWait::Kind::Seconds);
    wait.clock = rx::TimeKind::Unscaled;
    wait.due = Engine::Current().unscaledTime() + seconds;
}

void WaitForNextFrame::await_suspend(Coroutine::Handle routine) const {
    BeginWait(routine, detail::CoroutineWait::Kind::NextFrame);
}

void WaitForEndOfFrame::await_suspend(Coroutine::Handle routine) const {
    BeginWait(routine, detail::CoroutineWait::Kind::EndOfFrame);
}

void WaitUntil::await_suspend(Coroutine::Handle routine) {
    auto& wait = BeginWait(routine, detail::CoroutineWait::Kind::Until);
    wait.condition = std::move(condition);
    wait.resumeWhen = true;
}

void WaitWhile::await_suspend(Coroutine::Handle routine) {
    auto& wait = BeginWait(routine, detail::CoroutineWait::Kind::Until);
    wait.condition = std::move(condition);
    // Shares the Until kind with WaitUntil; only this flag differs, so the wait ends on false.
    wait.resumeWhen = false;
}

}  // namespace engine
