#pragma once

#include <string>
#include <string_view>

#include <boost/json.hpp>

#include "engine/fsm/FsmLoadContext.h"
#include "engine/fsm/FsmTypes.h"

namespace engine {

// How machine data writes values. Literals: text as a JSON string, numbers, booleans,
// colours as [r, g, b] or [r, g, b, a], vectors as [x, y] or [x, y, z], scene objects as
// {"object": "path"}, assets as {"asset": "path"}, arrays as JSON arrays of their element
// kind. Parameters may also be null ("none") or {"var": "name"} (bound to a variable).
// Every fault throws std::invalid_argument with `where` in its message.
class FsmJsonValues {
public:
    // "string", "float", "int", "bool", "color", "vector3", "gameObject", "asset", "array".
    static FsmVariableType ParseType(std::string_view name, const std::string& where);

    static FsmAnyValue ReadLiteral(FsmVariableType type, const boost::json::value& json,
                                   const FsmLoadContext& context, const std::string& where,
                                   FsmVariableType elementType = FsmVariableType::GameObject);

    // A parameter: none, bound, or a literal of T.
    template <class T>
    static FsmValue<T> ReadParameter(const boost::json::value& json, const FsmLoadContext& context,
                                     const std::string& where);

    // A parameter of a kind chosen by the data: {"type": ..., "value": ...} or
    // {"type": ..., "var": ...}.
    static FsmVar ReadTypedParameter(const boost::json::value& json, const FsmLoadContext& context,
                                     const std::string& where);
};

}  // namespace engine
