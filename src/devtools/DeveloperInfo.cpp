/*
 * Destroys the whole object at Start, not just this component, and visits the label as a
 * reference.
 */
#include "devtools/DeveloperInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

void DeveloperInfo::Start() {
    engine::Object::Destroy(gameObject());
}

void DeveloperInfo::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_infoField", _infoField);
}
