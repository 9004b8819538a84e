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
// (std::invalid_argument); Finish reports keys that were never visited.
class ContentFieldWriter : public Visitor {
public:
    using Resolve = std::function<Object*(std::string_view kind, std::string_view path)>;

    ContentFieldWriter(const boost::json::object& fields, Resolve resolve, std::string where);
    void Finish() const;

protected:
    void OnField(std::string_view name, const FieldSlot& slot) override;
    void OnReference(std::string_view name, int index, const ReferenceSlot& slot) override;

private:
    const boost::json::value* Take(std::string_view name);

    const boost::json::object& _fields;
    Resolve _resolve;
    std::string _where;
    std::set<std::string, std::less<>> _used;
};

}  // namespace engine
