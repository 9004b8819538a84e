#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The few threads that turn server answers into records, so that large answers never
// stall the frame loop. A task gets only its own copy of the received JSON and hands its
// result back to the main thread itself.
class ParseWorkerPool {
public:
    explicit ParseWorkerPool(std::size_t threads);
    ~ParseWorkerPool();  // tasks not yet started are dropped; running ones are awaited
    ParseWorkerPool(const ParseWorkerPool&) = delete;
    ParseWorkerPool& operator=(const ParseWorkerPool&) = delete;

    // The process-wide pool of the session services.
    static ParseWorkerPool& Instance();

    // Queues a task; tasks start in the order they were queued.
    void Run(std::function<void()> task);

    // From a task: hands the result to the main thread. Dropped when the engine that
    // would run it is already gone (the run is ending).
    static void PostToMainThread(std::function<void()> action);

    // Runs `action` on the main thread once every task queued before this call has
    // finished, and so has posted its result ahead of it.
    void WhenIdle(std::function<void()> action);

private:
    void WorkerLoop();

    std::mutex _mutex;
    std::condition_variable _wake;
    // Wakes the tasks of WhenIdle waiting for each other.
    std::condition_variable _barrierWake;
    std::deque<std::function<void()>> _tasks;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};
