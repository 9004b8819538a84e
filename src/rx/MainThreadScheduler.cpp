#include "rx/MainThreadScheduler.h"

#include <atomic>
#include <stdexcept>

namespace rx {

namespace {
std::atomic<IMainThreadScheduler*> g_scheduler{nullptr};
}

IMainThreadScheduler& MainThread() {
    auto* s = g_scheduler.load(std::memory_order_acquire);
    if (!s) throw std::logic_error("rx: no main-thread scheduler installed");
    return *s;
}

void SetMainThreadScheduler(IMainThreadScheduler* scheduler) {
    g_scheduler.store(scheduler, std::memory_order_release);
}

bool HasMainThreadScheduler() {
    return g_scheduler.load(std::memory_order_acquire) != nullptr;
}

}  // namespace rx
