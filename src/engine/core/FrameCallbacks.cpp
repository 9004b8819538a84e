/*
 * Calls shared entries in the order they were added and skips removed ones. Disposing only marks
 * an entry; RunAll erases the marked ones after its pass, so indexes hold while actions add or
 * dispose others.
 */
#include "engine/core/FrameCallbacks.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine {

rx::Disposable FrameCallbacks::Add(std::function<void()> action) {
    auto entry = std::make_shared<Entry>(Entry{std::move(action), false});
    _entries.push_back(entry);
    // Weak pointers let the disposable outlive the list; it then does nothing.
    std::weak_ptr<Entry> weak = entry;
    std::weak_ptr<bool> removedFlag = _removedFlag;
    return rx::Disposable::Create([weak, removedFlag] {
        auto e = weak.lock();
        if (!e) return;
        e->removed = true;  // the action is released at the next compaction, never while it runs
        if (auto flag = removedFlag.lock()) *flag = true;
    });
}

void FrameCallbacks::RunAll() {
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because an action that adds another may reallocate _entries.
        auto entry = _entries[i];
        if (entry->removed) continue;
        try {
            entry->action();
        } catch (...) {
            // One failing action is logged and the rest still run.
            Debug::LogException(std::current_exception());
        }
    }
    if (*_removedFlag) {
        *_removedFlag = false;
        std::erase_if(_entries, [](const auto& e) { return e->removed; });
    }
}

std::size_t FrameCallbacks::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->removed; }));
}

void FrameCallbacks::Clear() {
    for (auto& e : _entries) e->removed = true;
    _entries.clear();
}

}  // namespace engine
