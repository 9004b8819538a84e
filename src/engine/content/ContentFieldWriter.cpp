/*
 * Applies a JSON object of settings to a component while the component visits its fields. Each
 * visited field claims the key of its name, converts the value by the field's type and stores it
 * directly or through a registered setter. Finish belongs after the visit, since it fails on any
 * key not yet claimed. Fields are written one by one, so a fault midway leaves the earlier ones
 * already set.
 */
#include "engine/content/ContentFieldWriter.h"

#include "engine/content/ContentSettings.h"
#include "engine/content/FieldByName.h"
#include "engine/content/JsonRead.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace json = boost::json;

// The JSON object is kept by reference and must outlive the writer's last use, including Finish.
ContentFieldWriter::ContentFieldWriter(const json::object& fields, Resolve resolve, std::string where,
                                       Component* target)
    : _fields(fields), _resolve(std::move(resolve)), _where(std::move(where)), _target(target) {}

const json::value* ContentFieldWriter::Take(std::string_view name) {
    const auto* v = _fields.if_contains(name);
    if (v) _used.emplace(name);
    return v;
}

template <class T>
void ContentFieldWriter::Write(const FieldSlot& slot, std::string_view name, const T& value,
                               const std::string& at) {
    const auto* setter = _target ? ContentSettings::Global().Find(*_target, name) : nullptr;
    if (!setter) {
        *slot.As<T>() = value;
        return;
    }
    // The setter reads the value through an untyped pointer as its registered type, so the types
    // must match exactly; an int read as a float would give a wrong number.
    if (*setter->valueType != typeid(T)) JsonRead::Fail(at, "the field's setter takes another type");
    std::string refused;
    try {
        // A returned refusal and a thrown exception are joined into one text, so both are reported
        // with the field's location.
        refused = setter->write(*_target, &value);
    } catch (const std::exception& e) {
        refused = e.what();
    }
    if (!refused.empty()) JsonRead::Fail(at, refused);
}

void ContentFieldWriter::OnField(std::string_view name, const FieldSlot& slot) {
    const json::value* v = Take(name);
    if (!v) return;
    const std::string at = _where + ", field " + std::string(name);
    // The field's type picks the conversion, not the JSON's: 3 in a float field becomes 3.0f,
    // while 2.5 in an int field is refused.
    if (slot.As<bool>()) {
        if (!v->is_bool()) JsonRead::Fail(at, "true or false is needed");
        Write(slot, name, v->get_bool(), at);
    } else if (slot.As<int>()) {
        Write(slot, name, JsonRead::Int(*v, at), at);
    } else if (slot.As<float>()) {
        Write(slot, name, JsonRead::Float(*v, at), at);
    } else if (slot.As<double>()) {
        Write(slot, name, JsonRead::Number(*v, at), at);
    } else if (slot.As<std::string>()) {
        if (!v->is_string()) JsonRead::Fail(at, "a text is needed");
        Write(slot, name, std::string(v->get_string()), at);
    } else if (slot.As<Vector3>()) {
        Write(slot, name, JsonRead::Vector(*v, at), at);
    } else if (slot.As<Color>()) {
        Write(slot, name, JsonRead::Color(*v, at), at);
    } else {
        JsonRead::Fail(at, "this field cannot be set from content");
    }
}

void ContentFieldWriter::OnReference(std::string_view name, int index, const ReferenceSlot& slot) {
    if (index >= 0) return;  // list elements: the list itself was refused by OnField
    const json::value* v = Take(name);
    if (!v) return;
    const std::string at = _where + ", field " + std::string(name);
    if (v->is_null()) {
        slot.set(slot.ref, nullptr);
        return;
    }
    const auto& o = JsonRead::Object(*v, at);
    // An object without "object" is read as an asset, so {} fails with "asset" missing. With both
    // keys present, "object" is chosen and "asset" is then refused as unknown.
    const char* kind = o.contains("object") ? "object" : "asset";
    JsonRead::OnlyKeys(o, {kind}, at);
    const std::string path = JsonRead::Text(o, kind, at);
    // Without a resolver every path counts as not found.
    Object* found = _resolve ? _resolve(kind, path) : nullptr;
    if (!found) JsonRead::Fail(at, std::string("no ") + kind + " at '" + path + "'");
    if (FieldByName::Point(slot, found)) return;
    JsonRead::Fail(at, "'" + path + "' is not of the field's type");
}

void ContentFieldWriter::Finish() const {
    for (const auto& [key, value] : _fields)
        if (!_used.contains(std::string_view(key)))
            JsonRead::Fail(_where, "no field named '" + std::string(key) + "'");
}

}  // namespace engine
