/*
 * Holds the process-wide pointer to the installed scheduler, which is borrowed and never deleted
 * here.
 */
#include "rx/MainThreadScheduler.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace rx {

namespace {
std::atomic<IMainThreadScheduler*> g_scheduler{nullptr};
std::mutex g_postMutex;  // held by cross-thread posts and by changes of the scheduler
}

IMainThreadScheduler& MainThread() {
    // Read without the mutex, so the returned reference is good only while the scheduler stays
    // alive.
    auto* s = g_scheduler.load(std::memory_order_acquire);
    if (!s) throw std::logic_error("rx: no main-thread scheduler installed");
    return *s;
}

void SetMainThreadScheduler(IMainThreadScheduler* scheduler) {
    std::lock_guard lock(g_postMutex);
    g_scheduler.store(scheduler, std::memory_order_release);
}

bool PostToMainThread(std::function<void()> action) {
    // Held through Post as well; the mutex is not recursive, so Post must not run the action
    // inline if that action posts again.
    std::lock_guard lock(g_postMutex);
    auto* s = g_scheduler.load(std::memory_order_acquire);
    if (!s) return false;
    s->Post(std::move(action));
    return true;
}

bool HasMainThreadScheduler() {
    return g_scheduler.load(std::memory_order_acquire) != nullptr;
}

}  // namespace rx
