/*
 * Runs queued tasks on a fixed set of threads that share one queue, one stop flag and one mutex
 * guarding both. Run appends a task, WorkerLoop takes it from the front and executes it unlocked,
 * and the task itself posts its result to the main thread. WhenIdle builds a meeting point out of
 * ordinary tasks, and the destructor wakes every waiter before joining.
 */
#include "net/ParseWorkerPool.h"

#include <memory>
#include <stdexcept>

#include "rx/MainThreadScheduler.h"

ParseWorkerPool::ParseWorkerPool(std::size_t threads) {
    // With no threads, queued tasks would never start and WhenIdle would never post its action.
    if (threads == 0) threads = 1;
    _threads.reserve(threads);
    // Workers start at once and use the other members, which works because _threads is declared
    // last and so is constructed after them.
    for (std::size_t i = 0; i < threads; ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

ParseWorkerPool::~ParseWorkerPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _tasks.clear();
    }
    _wake.notify_all();
    // Tasks waiting in WhenIdle may have had their partners dropped from the queue; without this
    // wake-up the joins below would never return.
    _barrierWake.notify_all();
    for (auto& t : _threads) t.join();
}

ParseWorkerPool& ParseWorkerPool::Instance() {
    // With two threads, tasks start in order but may finish out of order, so callers that need
    // ordered results must restore the order themselves.
    static ParseWorkerPool pool(2);
    return pool;
}

void ParseWorkerPool::Run(std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _tasks.push_back(std::move(task));
    }
    _wake.notify_one();
}

void ParseWorkerPool::WorkerLoop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
            // Stopping is tested before the queue is read, so a worker leaves even if tasks
            // remain.
            if (_stopping) return;
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        // Runs without the lock so that other workers can take tasks and this one can call Run.
        // The task object dies at the end of each pass, before the next wait.
        task();
    }
}

void ParseWorkerPool::WhenIdle(std::function<void()> action) {
    // One task per thread that waits until all of them run at once: then every thread
    // has finished what it took earlier, since tasks start in queue order.
    struct Barrier {
        std::size_t arrived = 0;
        std::function<void()> action;
    };
    auto barrier = std::make_shared<Barrier>();
    barrier->action = std::move(action);
    const std::size_t count = _threads.size();
    for (std::size_t i = 0; i < count; ++i) {
        Run([this, barrier, count] {
            std::unique_lock lock(_mutex);
            // The shared count is guarded by the pool's mutex. With two threads and one still
            // busy, the first barrier task makes it 1 and waits; the busy thread then takes the
            // second, makes it 2 and posts the action.
            if (++barrier->arrived == count) {
                std::function<void()> done = std::move(barrier->action);
                lock.unlock();
                _barrierWake.notify_all();
                PostToMainThread(std::move(done));
                return;
            }
            // One condition variable serves all barriers, so each waiter checks its own count
            // after waking.
            _barrierWake.wait(lock, [&] { return _stopping || barrier->arrived == count; });
        });
    }
}

void ParseWorkerPool::PostToMainThread(std::function<void()> action) {
    // The rx:: qualifier is required: the bare name would find this member and recurse without
    // end.
    rx::PostToMainThread(std::move(action));
}
