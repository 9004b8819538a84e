/*
 * Stores the enabled flag and passes real changes on to the lifecycle.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Visitor.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value must not trigger another refresh.
    if (_enabled == enabled) return;
    _enabled = enabled;
    EnabledChanged();
}

void Behaviour::Visit(Visitor& visitor) {
    Component::Visit(visitor);
    visitor.Field("enabled", _enabled);
}

}  // namespace engine
