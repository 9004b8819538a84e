/*
 * Reads variable values and action parameters from JSON and checks their form strictly.
 * ReadLiteral handles plain values of a kind known at run time. ReadParameter puts the null and
 * {"var": ...} forms in front of it for a type known at compile time, and ReadTypedParameter picks
 * that type from a "type" key in the data. Scene objects and assets are looked up through the
 * resolver in the load context, while variable names are passed on unresolved.
 */
#include "engine/fsm/FsmJsonValues.h"

#include "engine/content/JsonRead.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace json = boost::json;

namespace {

// Maps a C++ value type to the kind ReadLiteral must be asked for, so that the result holds that
// same type. A type without a branch of its own falls through to Array, so a new value type needs
// a line here.
template <class T>
constexpr FsmVariableType TypeFor() {
    if constexpr (std::is_same_v<T, std::string>) return FsmVariableType::String;
    if constexpr (std::is_same_v<T, float>) return FsmVariableType::Float;
    if constexpr (std::is_same_v<T, int>) return FsmVariableType::Int;
    if constexpr (std::is_same_v<T, bool>) return FsmVariableType::Bool;
    if constexpr (std::is_same_v<T, Color>) return FsmVariableType::Color;
    if constexpr (std::is_same_v<T, Vector3>) return FsmVariableType::Vector3;
    if constexpr (std::is_same_v<T, Ref<GameObject>>) return FsmVariableType::GameObject;
    if constexpr (std::is_same_v<T, Ref<Object>>) return FsmVariableType::Object;
    return FsmVariableType::Array;
}

// Both bounds are inclusive. The result refers into v and is valid only as long as v is.
const json::array& Components(const json::value& v, std::size_t least, std::size_t most,
                              const std::string& where) {
    if (!v.is_array() || v.get_array().size() < least || v.get_array().size() > most)
        JsonRead::Fail(where, "an array of " + std::to_string(least) + " to " + std::to_string(most) +
                                  " numbers is needed");
    return v.get_array();
}

// Accepts exactly one key, named by kind, with a text as its path: {"object": "a/b"} passes for
// kind "object", while a second key or a path that is not text fails. On success the result is
// never null.
Object* Resolve(const json::value& v, const char* kind, const FsmLoadContext& context,
                const std::string& where) {
    const auto* object = v.if_object();
    const auto* path = object ? object->if_contains(kind) : nullptr;
    // When object is null, path is null as well, so the test stops before object->size() is
    // reached.
    if (!path || !path->is_string() || object->size() != 1)
        JsonRead::Fail(where, std::string("{\"") + kind + "\": \"path\"} is needed");
    // An empty resolver is how a caller forbids references to objects in its data.
    if (!context.resolve) JsonRead::Fail(where, "this data may not name objects");
    const std::string_view p = path->get_string();
    Object* found = context.resolve(kind, p);
    if (!found) JsonRead::Fail(where, std::string("no ") + kind + " at '" + std::string(p) + "'");
    return found;
}

}  // namespace

// Matching is exact and case-sensitive. The kind Object is spelled "asset" in the data; "object"
// is no type name, only the key in a scene object's path form.
FsmVariableType FsmJsonValues::ParseType(std::string_view name, const std::string& where) {
    static const std::pair<std::string_view, FsmVariableType> kNames[] = {
        {"string", FsmVariableType::String},
        {"float", FsmVariableType::Float},
        {"int", FsmVariableType::Int},
        {"bool", FsmVariableType::Bool},
        {"color", FsmVariableType::Color},
        {"vector3", FsmVariableType::Vector3},
        {"gameObject", FsmVariableType::GameObject},
        {"asset", FsmVariableType::Object},
        {"array", FsmVariableType::Array}};
    for (const auto& [n, t] : kNames)
        if (n == name) return t;
    JsonRead::Fail(where, "unknown variable kind '" + std::string(name) + "'");
}

// Does not accept null for any kind; callers that allow null handle it before they come here. For
// an array it calls itself once per element.
FsmAnyValue FsmJsonValues::ReadLiteral(FsmVariableType type, const json::value& v,
                                       const FsmLoadContext& context, const std::string& where,
                                       FsmVariableType elementType) {
    switch (type) {
        case FsmVariableType::String:
            if (!v.is_string()) JsonRead::Fail(where, "a text is needed");
            return std::string(v.get_string());
        case FsmVariableType::Float:
            return JsonRead::Float(v, where);
        case FsmVariableType::Int:
            return JsonRead::Int(v, where);
        case FsmVariableType::Bool:
            if (!v.is_bool()) JsonRead::Fail(where, "true or false is needed");
            return v.get_bool();
        case FsmVariableType::Color: {
            const auto& c = Components(v, 3, 4, where);
            // Alpha defaults to opaque: [1, 0.5, 0] gives Color(1, 0.5, 0, 1), while a fourth
            // number replaces the 1.
            return Color(JsonRead::Float(c[0], where), JsonRead::Float(c[1], where),
                         JsonRead::Float(c[2], where), c.size() == 4 ? JsonRead::Float(c[3], where) : 1.0f);
        }
        case FsmVariableType::Vector3: {
            const auto& c = Components(v, 2, 3, where);
            // Two numbers lie in the z = 0 plane: [3, 4] gives Vector3(3, 4, 0).
            return Vector3(JsonRead::Float(c[0], where), JsonRead::Float(c[1], where),
                           c.size() == 3 ? JsonRead::Float(c[2], where) : 0.0f);
        }
        case FsmVariableType::GameObject: {
            // The resolver returns the base type Object, so a path may be found and still lead to
            // something that is not a scene object; the cast tells the two errors apart.
            auto* object = dynamic_cast<GameObject*>(Resolve(v, "object", context, where));
            if (!object) JsonRead::Fail(where, "the path names no scene object");
            return Ref<GameObject>(object);
        }
        case FsmVariableType::Object:
            return Ref<Object>(Resolve(v, "asset", context, where));
        case FsmVariableType::Array: {
            // FsmElement has no alternative for an array, so nesting could not be stored. The test
            // comes before the elements are read, so even an empty array of arrays is refused.
            if (elementType == FsmVariableType::Array)
                JsonRead::Fail(where, "arrays of arrays are not supported");
            if (!v.is_array()) JsonRead::Fail(where, "an array is needed");
            FsmArrayValue array(elementType);
            for (const auto& e : v.get_array()) {
                // One faulty element fails the whole array. With element type Int, [1, 2] gives
                // two int elements, while [1, "x"] is an error. A null element is refused too.
                auto element = ReadLiteral(elementType, e, context, where);
                std::visit(
                    [&](auto&& value) {
                        // The visitor is compiled for every alternative of FsmAnyValue, including
                        // the array that FsmElement cannot hold. The branch removes that case at
                        // compile time; the nesting check above keeps it from occurring at run
                        // time.
                        if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, FsmArrayValue>)
                            array.Values().emplace_back(std::move(value));
                    },
                    std::move(element));
            }
            return array;
        }
    }
    JsonRead::Fail(where, "unknown variable kind");
}

// Tries three forms in order: null for no value, {"var": "name"} for a variable, and otherwise a
// literal of type T.
template <class T>
FsmValue<T> FsmJsonValues::ReadParameter(const json::value& v, const FsmLoadContext& context,
                                         const std::string& where) {
    if (v.is_null()) return FsmValue<T>::None();
    // Only the "var" key marks a variable. An object such as {"object": "a/b"} lacks it and goes
    // on to ReadLiteral as a scene object.
    if (const auto* o = v.if_object(); o && o->contains("var")) {
        const auto& name = o->at("var");
        if (!name.is_string() || o->size() != 1) JsonRead::Fail(where, "{\"var\": \"name\"} is needed");
        // Whether the variable exists and has the right type is not checked here; FsmBinder does
        // that once the machine's variables are known.
        return FsmValue<T>::Variable(std::string(name.get_string()));
    }
    // Array contents can be written only in a variable's declaration, which calls ReadLiteral
    // directly.
    if constexpr (std::is_same_v<T, FsmArrayValue>) {
        JsonRead::Fail(where, "an array parameter takes a variable or null");
    } else {
        // TypeFor<T> makes ReadLiteral take the branch that yields a T, so std::get finds the
        // alternative it asks for: float leads to Float and back to a float.
        return FsmValue<T>(std::get<T>(ReadLiteral(TypeFor<T>(), v, context, where)));
    }
}

// The template's body is visible only in this file, so each type other files use must be
// instantiated here; a parameter of a type missing from this list would fail to link.
template FsmString FsmJsonValues::ReadParameter<std::string>(const json::value&, const FsmLoadContext&,
                                                             const std::string&);
template FsmFloat FsmJsonValues::ReadParameter<float>(const json::value&, const FsmLoadContext&,
                                                      const std::string&);
template FsmInt FsmJsonValues::ReadParameter<int>(const json::value&, const FsmLoadContext&,
                                                  const std::string&);
template FsmBool FsmJsonValues::ReadParameter<bool>(const json::value&, const FsmLoadContext&,
                                                    const std::string&);
template FsmColor FsmJsonValues::ReadParameter<Color>(const json::value&, const FsmLoadContext&,
                                                      const std::string&);
template FsmVector3 FsmJsonValues::ReadParameter<Vector3>(const json::value&, const FsmLoadContext&,
                                                          const std::string&);
template FsmGameObject FsmJsonValues::ReadParameter<Ref<GameObject>>(const json::value&,
                                                                     const FsmLoadContext&,
                                                                     const std::string&);
template FsmObject FsmJsonValues::ReadParameter<Ref<Object>>(const json::value&, const FsmLoadContext&,
                                                             const std::string&);
template FsmArray FsmJsonValues::ReadParameter<FsmArrayValue>(const json::value&, const FsmLoadContext&,
                                                              const std::string&);

// Used where the field does not fix the type, as in a list of FsmVar. The data then has to state
// it: {"type": "int", "value": 5} or {"type": "int", "var": "hp"}.
FsmVar FsmJsonValues::ReadTypedParameter(const json::value& v, const FsmLoadContext& context,
                                         const std::string& where) {
    const auto* o = v.if_object();
    const auto* type = o ? o->if_contains("type") : nullptr;
    if (!type || !type->is_string())
        JsonRead::Fail(where, "{\"type\": ..., \"value\" or \"var\": ...} is needed");
    const auto* var = o->if_contains("var");
    const auto* value = o->if_contains("value");
    // The comparison is true when both keys are present or both are missing. With exactly one of
    // them, a size of 2 leaves room for "type" and nothing else.
    if ((var == nullptr) == (value == nullptr) || o->size() != 2)
        JsonRead::Fail(where, "either \"value\" or \"var\" is needed");
    // Rebuilds the form ReadParameter understands, so {"type": "int", "var": "hp"} is read as
    // {"var": "hp"}. A value is passed on unchanged, so a null value gives a parameter without a
    // value.
    json::value inner = var ? json::value(json::object{{"var", *var}}) : *value;
    // Turns the kind named in the data into a template argument; each case returns its own
    // FsmValue type, which becomes the matching alternative of FsmVar.
    switch (ParseType(type->get_string(), where)) {
        case FsmVariableType::String:
            return ReadParameter<std::string>(inner, context, where);
        case FsmVariableType::Float:
            return ReadParameter<float>(inner, context, where);
        case FsmVariableType::Int:
            return ReadParameter<int>(inner, context, where);
        case FsmVariableType::Bool:
            return ReadParameter<bool>(inner, context, where);
        case FsmVariableType::Color:
            return ReadParameter<Color>(inner, context, where);
        case FsmVariableType::Vector3:
            return ReadParameter<Vector3>(inner, context, where);
        case FsmVariableType::GameObject:
            return ReadParameter<Ref<GameObject>>(inner, context, where);
        case FsmVariableType::Object:
            return ReadParameter<Ref<Object>>(inner, context, where);
        case FsmVariableType::Array:
            // Succeeds only with "var" or a null value, since ReadParameter refuses array
            // literals.
            return ReadParameter<FsmArrayValue>(inner, context, where);
    }
    JsonRead::Fail(where, "unknown variable kind");
}

}  // namespace engine
