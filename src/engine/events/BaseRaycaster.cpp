/*
 * Keeps the list of enabled raycasters behind the event system's hit test: enabling appends,
 * disabling removes, and reading first drops handles whose raycaster is gone.
 */
#include "engine/events/BaseRaycaster.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

std::vector<Ref<BaseRaycaster>>& Registry() {
    static std::vector<Ref<BaseRaycaster>> registry;
    return registry;
}

}  // namespace

int BaseRaycaster::sortOrderPriority() const {
    return std::numeric_limits<int>::min();
}

int BaseRaycaster::renderOrderPriority() const {
    return std::numeric_limits<int>::min();
}

std::vector<BaseRaycaster*> BaseRaycaster::All() {
    auto& registry = Registry();
    std::erase_if(registry, [](const Ref<BaseRaycaster>& r) { return !r; });
    std::vector<BaseRaycaster*> all;
    all.reserve(registry.size());
    // The caller gets its own list, so a raycaster enabled or disabled while it is walked does not
    // invalidate the loop.
    for (const auto& r : registry) all.push_back(r.Get());
    return all;
}

void BaseRaycaster::OnEnable() {
    auto& registry = Registry();
    // A second entry would report the same hits twice.
    if (std::find(registry.begin(), registry.end(), this) == registry.end()) registry.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<BaseRaycaster>& r) { return !r || r.Get() == this; });
}

}  // namespace engine
