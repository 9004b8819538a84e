/*
 * Converts between raw scene object pointers and the references an array value stores.
 */
#include "engine/fsm/FsmArrayValue.h"

namespace engine {

void FsmArrayValue::SetGameObjects(const std::vector<GameObject*>& objects) {
    _values.clear();
    for (auto* o : objects) _values.emplace_back(Ref<GameObject>(o));
}

GameObject* FsmArrayValue::GameObjectAt(std::size_t index) const {
    if (index >= _values.size()) return nullptr;
    // Null for an element of another kind, where std::get would throw.
    const auto* ref = std::get_if<Ref<GameObject>>(&_values[index]);
    return ref ? ref->Get() : nullptr;
}

}  // namespace engine
