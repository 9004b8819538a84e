#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Visitor.h"

namespace ui_fixtures {

// Sets one visited field or reference of a component by name, as scene content would.
template <class T>
class FieldSetter : public engine::Visitor {
public:
    FieldSetter(std::string name, T value) : _name(std::move(name)), _value(std::move(value)) {}
    bool found = false;

protected:
    void OnField(std::string_view name, const engine::FieldSlot& slot) override {
        if constexpr (!std::is_pointer_v<T>) {
            if (name != _name) return;
            if (T* field = slot.As<T>()) {
                *field = _value;
                found = true;
            }
        }
    }
    void OnReference(std::string_view name, int index, const engine::ReferenceSlot& slot) override {
        if constexpr (std::is_pointer_v<T>) {
            if (name == _name && index < 0) found = slot.set(slot.ref, _value);
        }
    }

private:
    std::string _name;
    T _value;
};

// SetField(view, "_textField", text) for a reference; SetField(view, "_max", 2.0f) for a value.
template <class T>
void SetField(engine::Component& component, const std::string& name, T value) {
    FieldSetter<T> setter(name, std::move(value));
    component.Visit(setter);
    if (!setter.found) throw std::invalid_argument("no field " + name);
}

template <class T>
requires std::is_base_of_v<engine::Object, T> void SetField(engine::Component& component, const std::string& name,
                                                            T* object) {
    FieldSetter<engine::Object*> setter(name, object);
    component.Visit(setter);
    if (!setter.found) throw std::invalid_argument("no reference " + name);
}

}  // namespace ui_fixtures
