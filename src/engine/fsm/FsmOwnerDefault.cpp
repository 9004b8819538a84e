/*
 * Turns an owner-or-object choice into one scene object, read afresh on each call.
 */
#include "engine/fsm/FsmOwnerDefault.h"

#include "engine/fsm/Fsm.h"

namespace engine {

GameObject* FsmOwnerDefault::Resolve(const Fsm& fsm) const {
    if (_option == Option::UseOwner) return fsm.Owner();
    return _gameObject.Value().Get();
}

}  // namespace engine
