#pragma once

#include <string>
#include <type_traits>

#include "engine/content/FieldByName.h"
#include "engine/core/Component.h"

namespace ui_fixtures {

// SetField(view, "_textField", text) for a reference; SetField(view, "_max", 2.0f) for a value.
template <class T>
void SetField(engine::Component& component, const std::string& name, const T& value) {
    engine::FieldByName::Set(component, name, value);
}

template <class T>
requires std::is_base_of_v<engine::Object, T>
void SetField(engine::Component& component, const std::string& name, T* object) {
    engine::FieldByName::SetReference(component, name, object);
}

}  // namespace ui_fixtures
