/*
 * Calls Update and LateUpdate on behaviours in the order they joined. Each behaviour keeps its own
 * index in _updateSlot, -1 while it is out, so joining and leaving need no search. Indices stay
 * put during a pass, and Compact closes the gaps afterwards.
 */
#include "engine/core/detail/UpdateList.h"

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"

namespace engine::detail {

void UpdateList::Add(MonoBehaviour& behaviour) {
    if (behaviour._updateSlot >= 0) return;
    behaviour._updateSlot = static_cast<int>(_slots.size());
    _slots.push_back(&behaviour);
    ++_count;
}

void UpdateList::Remove(MonoBehaviour& behaviour) {
    if (behaviour._updateSlot < 0) return;
    _slots[static_cast<std::size_t>(behaviour._updateSlot)] = nullptr;
    behaviour._updateSlot = -1;
    --_count;
    _holes = true;
}

template <class Call>
void UpdateList::Run(Call call) {
    // Those that join during the pass wait for the next one.
    const std::size_t end = _slots.size();
    // By index, as an Add inside a call may reallocate the vector. A behaviour that leaves and
    // rejoins lands past `end` and loses its old place.
    for (std::size_t i = 0; i < end; ++i) {
        MonoBehaviour* behaviour = _slots[i];
        if (!behaviour) continue;
        try {
            call(*behaviour);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    Compact();
}

void UpdateList::RunUpdate() {
    Run([](MonoBehaviour& b) { b.Update(); });
}

void UpdateList::RunLateUpdate() {
    Run([](MonoBehaviour& b) { b.LateUpdate(); });
}

void UpdateList::Compact() {
    if (!_holes) return;
    _holes = false;
    std::size_t next = 0;
    // Writing never overtakes reading, so it works in place: [A, null, B] becomes [A, B], with B's
    // slot going from 2 to 1.
    for (MonoBehaviour* behaviour : _slots) {
        if (!behaviour) continue;
        behaviour->_updateSlot = static_cast<int>(next);
        _slots[next++] = behaviour;
    }
    _slots.resize(next);
}

void UpdateList::Clear() {
    // Without this reset a later Add would take the behaviour for a member and ignore it.
    for (MonoBehaviour* behaviour : _slots)
        if (behaviour) behaviour->_updateSlot = -1;
    _slots.clear();
    _count = 0;
    _holes = false;
}

}  // namespace engine::detail
