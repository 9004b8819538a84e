#include "engine/core/Singletons.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::function<void()>> resets;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void Singletons::RegisterReset(std::function<void()> reset) {
    if (!reset) return;
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.resets.push_back(std::move(reset));
}

void Singletons::ResetAll() {
    auto& registry = TheRegistry();
    // A reset may tear down something that touches another service, which registers
    // afresh; keep going until the registry stays empty (bounded, against a reset that
    // recreates itself forever).
    for (int round = 0; round < 16; ++round) {
        std::vector<std::function<void()>> resets;
        {
            std::lock_guard lock(registry.mutex);
            resets.swap(registry.resets);
        }
        if (resets.empty()) return;
        for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
    }
}

int Singletons::PendingResetCount() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return static_cast<int>(registry.resets.size());
}

}  // namespace engine
