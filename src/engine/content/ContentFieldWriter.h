#pragma once

#include <functional>
#include <set>
#include <string>

#include <boost/json.hpp>

#include "engine/core/Visitor.h"

namespace engine {

// Sets a component's settings from content by field name, through the component's Visit.
// Values: booleans, numbers (int, float, double fields), texts, [x, y, z] vectors and
// [r, g, b, a] colours; references as {"object": "path"} (a scene object of the content's
// own tree, or the first of its components that fits the field), {"asset": "path"} or
// null. A key that names no field, or a field of a kind content cannot write, is a fault
// (std::invalid_argument); Finish reports keys that were never visited. A field of the
// target that has a setter in ContentSettings is written through it, and a value the
// setter refuses is a fault too; numbers out of a field's range are refused before they
// are converted.
class ContentFieldWriter : public Visitor {
public:
    using Resolve = std::function<Object*(std::string_view kind, std::string_view path)>;

    // `target` is the component being visited (null: every field is written as it is).
    ContentFieldWriter(const boost::json::object& fields, Resolve resolve, std::string where,
                       Component* target = nullptr);
    void Finish() const;

protected:
    void OnField(std::string_view name, const FieldSlot& slot) override;
    void OnReference(std::string_view name, int index, const ReferenceSlot& slot) override;

private:
    const boost::json::value* Take(std::string_view name);
    template <class T>
    void Write(const FieldSlot& slot, std::string_view name, const T& value, const std::string& at);

    const boost::json::object& _fields;
    Resolve _resolve;
    std::string _where;
    Component* _target;
    std::set<std::string, std::less<>> _used;
};

}  // namespace engine
