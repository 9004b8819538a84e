/*
 * Keeps started routines as shared tasks in one list and takes each through start, resume and
 * finish. Start runs a routine at once up to its first wait; after that the two phase methods walk
 * the list, pick the tasks whose wait is over and pass them to Resume, which calls Finish when the
 * root is done or a stop was asked for. Finished tasks stay listed until Compact runs at the end
 * of a phase, so indexes hold while routines start and stop one another.
 */
#include "engine/core/CoroutineRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/detail/TimeCompare.h"

namespace engine {

bool CoroutineHandle::IsRunning() const {
    auto task = _task.lock();
    return task && !task->finished && !task->stopRequested;
}

CoroutineRunner::~CoroutineRunner() {
    Clear();
}

CoroutineHandle CoroutineRunner::Start(Coroutine routine, MonoBehaviour* owner) {
    if (!routine.IsValid() || routine.IsDone()) return {};
    auto task = std::make_shared<detail::CoroutineTask>();
    task->owner = owner;
    task->leaf = routine.handle();
    routine.handle().promise().task = task.get();
    task->root = std::move(routine);
    // Listed before it first runs, so a StopAll or Count made from the routine's own body already
    // includes it.
    _tasks.push_back(task);
    Resume(task);
    if (task->finished) return {};
    return CoroutineHandle(task);
}

void CoroutineRunner::Stop(const CoroutineHandle& handle) {
    auto task = handle.Task().lock();
    if (!task || task->finished) return;
    // Resume, or the condition check in ResumeWaiting, sees the mark once control is back and
    // calls Finish.
    if (task->running)
        task->stopRequested = true;  // the frame cannot be destroyed while it runs
    else
        Finish(*task);
}

void CoroutineRunner::StopAll(const MonoBehaviour* owner) {
    // The count leaves out routines started by frames destroyed here; the second bound covers a
    // nested Clear that empties the list.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count && i < _tasks.size(); ++i) {
        auto task = _tasks[i];
        if (task->owner == owner && !task->finished) Stop(CoroutineHandle(task));
    }
}

void CoroutineRunner::Clear() {
    // Destroying a routine's frame may start or stop others; repeat until none is left.
    while (!_tasks.empty()) {
        auto tasks = std::move(_tasks);
        _tasks.clear();
        for (auto& task : tasks)
            if (!task->finished) {
                // Marked before the frame goes, so a Stop reached from one of its destructors
                // returns early.
                task->finished = true;
                task->root.DestroyFromInnermost(std::exchange(task->leaf, {}));
            }
    }
    _needsCompact = false;
}

void CoroutineRunner::Resume(const std::shared_ptr<detail::CoroutineTask>& task) {
    task->running = true;
    task->wait = {};
    // A resumed routine may leave another handle in task->next; the loop takes and clears it, so a
    // chain runs here one after the other instead of nesting on the stack.
    for (std::coroutine_handle<> next = task->leaf; next; next = std::exchange(task->next, {})) next.resume();
    task->running = false;
    if (task->root.IsDone() || task->stopRequested) Finish(*task);
}

void CoroutineRunner::Finish(detail::CoroutineTask& task) {
    if (task.finished) return;
    task.finished = true;
    _needsCompact = true;
    std::exception_ptr error;
    // The exception lives in the promise, so it is copied out before the frame is destroyed.
    if (task.root.IsDone()) error = task.root.handle().promise().exception;
    task.root.DestroyFromInnermost(std::exchange(task.leaf, {}));
    if (error) Debug::LogException(error);
}

void CoroutineRunner::ResumeWaiting(std::int64_t frame, double scaledNow, double unscaledNow) {
    using Kind = detail::CoroutineWait::Kind;
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto task = _tasks[i];
        if (task->finished || task->stopRequested) continue;
        auto& wait = task->wait;
        // A wait marked with frame 7 is skipped while frame is 7 and first looked at in frame 8.
        if (wait.frame >= frame) continue;
        bool ready = false;
        switch (wait.kind) {
            case Kind::NextFrame:
                ready = true;
                break;
            case Kind::Seconds:
                ready = detail::IsDue(wait.clock == rx::TimeKind::Scaled ? scaledNow : unscaledNow, wait.due);
                break;
            case Kind::Until: {
                // The condition may end its own routine; its frame is kept until the check returns.
                bool failed = false;
                task->running = true;
                try {
                    // With resumeWhen true the routine waits until the condition holds, with false
                    // while it holds.
                    ready = wait.condition() == wait.resumeWhen;
                } catch (...) {
                    Debug::LogException(std::current_exception());
                    failed = true;
                }
                task->running = false;
                if (failed || task->stopRequested) {
                    ready = false;
                    Finish(*task);
                }
                break;
            }
            case Kind::EndOfFrame:
            case Kind::None:
                break;
        }
        if (ready) Resume(task);
    }
    Compact();
}

void CoroutineRunner::ResumeEndOfFrame() {
    // NextStamp only counts up, so with _stamp at 5 a wait stamped 5 resumes now, and one stamped
    // 6 during this phase stays for the next.
    const std::uint64_t phaseStart = _stamp;
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto task = _tasks[i];
        if (task->finished || task->stopRequested) continue;
        if (task->wait.kind == detail::CoroutineWait::Kind::EndOfFrame && task->wait.stamp <= phaseStart)
            Resume(task);
    }
    Compact();
}

std::size_t CoroutineRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](const auto& t) { return !t->finished; }));
}

void CoroutineRunner::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    std::erase_if(_tasks, [](const auto& t) { return t->finished; });
}

}  // namespace engine
