/*
 * Sets one value or reference by visiting the component and ignoring all but the wanted name, then
 * throws if nothing was written. A null type selects the reference mode, any other the value mode.
 */
#include "engine/content/FieldByName.h"

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine {

void FieldByName::SetReference(Component& component, std::string_view name, Object* object) {
    FieldByName writer(name, nullptr, nullptr, object);
    writer.Write(component);
}

void FieldByName::Write(Component& component) {
    component.Visit(*this);
    // An unknown name and a value or object that does not fit both leave the flag false and end in
    // this same error.
    if (!_written)
        throw std::invalid_argument(std::string(_type ? "no field " : "no reference ") + std::string(_name) +
                                    " on " + component.gameObject()->name());
}

void FieldByName::OnField(std::string_view name, const FieldSlot& slot) {
    if (!_type || _written || name != _name || *slot.type != *_type) return;
    slot.assign(slot.value, _value);
    _written = true;
}

void FieldByName::OnReference(std::string_view name, int index, const ReferenceSlot& slot) {
    if (_type || _written || name != _name || index >= 0) return;
    _written = Point(slot, _object);
}

bool FieldByName::Point(const ReferenceSlot& slot, Object* object) {
    // The object itself is tried first, so a field that can hold the scene object gets it rather
    // than one of its components.
    if (slot.set(slot.ref, object)) return true;
    if (auto* go = dynamic_cast<GameObject*>(object))
        for (const auto& component : go->components())
            if (slot.set(slot.ref, component.get())) return true;
    return false;
}

}  // namespace engine
