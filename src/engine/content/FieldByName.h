#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Visitor.h"

namespace engine {

// Sets one visited field or single reference of a component by its name, as content does
// when it builds a scene by code. A reference takes the object, or the first component of
// a scene object that fits. A name the component does not visit with that type, or an
// object the reference cannot hold, is a fault (std::invalid_argument naming it).
class FieldByName : public Visitor {
public:
    static void SetReference(Component& component, std::string_view name, Object* object);

    // Points the reference at `object`, or, for a scene object the field cannot hold, at the
    // first of its components that fits; false when none does.
    static bool Point(const ReferenceSlot& slot, Object* object);

    template <class T>
    static void Set(Component& component, std::string_view name, const T& value) {
        FieldByName writer(name, &value, &typeid(T), nullptr);
        writer.Write(component);
    }

protected:
    void OnField(std::string_view name, const FieldSlot& slot) override;
    void OnReference(std::string_view name, int index, const ReferenceSlot& slot) override;

private:
    FieldByName(std::string_view name, const void* value, const std::type_info* type, Object* object)
        : _name(name), _value(value), _type(type), _object(object) {}
    void Write(Component& component);

    std::string_view _name;
    // A value field: its new value and type; otherwise a reference to `_object`.
    const void* _value;
    const std::type_info* _type;
    Object* _object;
    bool _written = false;
};

}  // namespace engine
