/*
 * Queues actions in shared entries. The disposable from Add holds its entry weakly and only flags
 * it, so cancelling never alters a list that RunAll may be walking.
 */
#include "engine/core/OneShotActions.h"

#include "engine/core/Debug.h"

namespace engine {

rx::Disposable OneShotActions::Add(std::function<void()> action) {
    auto entry = std::make_shared<Entry>(Entry{std::move(action), false});
    _pending.push_back(entry);
    std::weak_ptr<Entry> weak = entry;
    return rx::Disposable::Create([weak] {
        if (auto e = weak.lock()) e->cancelled = true;
    });
}

void OneShotActions::RunAll() {
    // The swap keeps additions out of the vector being iterated and lets both vectors reuse their
    // capacity.
    _running.swap(_pending);
    for (auto& entry : _running) {
        if (entry->cancelled) continue;
        entry->cancelled = true;
        try {
            entry->action();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    _running.clear();
}

void OneShotActions::Clear() {
    for (auto& e : _pending) e->cancelled = true;
    _pending.clear();
}

}  // namespace engine
