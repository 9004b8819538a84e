#include "net/ParseWorkerPool.h"

#include <stdexcept>

#include "rx/MainThreadScheduler.h"

ParseWorkerPool::ParseWorkerPool(std::size_t threads) {
    if (threads == 0) threads = 1;
    _threads.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) _threads.emplace_back([this] { WorkerLoop(); });
}

ParseWorkerPool::~ParseWorkerPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _tasks.clear();
    }
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

ParseWorkerPool& ParseWorkerPool::Instance() {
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
            if (_stopping) return;
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        task();
    }
}

void ParseWorkerPool::PostToMainThread(std::function<void()> action) {
    rx::PostToMainThread(std::move(action));
}
