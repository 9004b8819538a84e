#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread for the main thread's next drain. Held by shared pointer so
// a thread may keep posting after the engine is gone (the work is then dropped). Posts
// come in bursts (every answer of a thousand calls in flight): only the first post that
// finds the main thread waiting wakes it, and one drain takes all that is queued.
class MainThreadQueue {
public:
    void Post(std::function<void()> action);
    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    // Returns the number of actions run.
    int Drain();
    // Blocks until something is posted or the deadline passes; true when work is waiting.
    bool WaitForWork(std::chrono::steady_clock::time_point deadline);
    bool HasWork() const;
    // Drops pending work and refuses new work.
    void Close();

private:
    mutable std::mutex _mutex;
    std::condition_variable _posted;
    std::vector<std::function<void()>> _pending;
    std::vector<std::function<void()>> _running;
    // A thread waits in WaitForWork and no post has woken it yet.
    bool _waiting = false;
    bool _closed = false;
};

}  // namespace engine
