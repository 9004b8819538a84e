#include "engine/content/ContentFieldWriter.h"

#include "engine/content/JsonRead.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace json = boost::json;

ContentFieldWriter::ContentFieldWriter(const json::object& fields, Resolve resolve, std::string where)
    : _fields(fields), _resolve(std::move(resolve)), _where(std::move(where)) {}

const json::value* ContentFieldWriter::Take(std::string_view name) {
    const auto* v = _fields.if_contains(name);
    if (v) _used.emplace(name);
    return v;
}

void ContentFieldWriter::OnField(std::string_view name, const FieldSlot& slot) {
    const json::value* v = Take(name);
    if (!v) return;
    const std::string at = _where + ", field " + std::string(name);
    if (auto* b = slot.As<bool>()) {
        if (!v->is_bool()) JsonRead::Fail(at, "true or false is needed");
        *b = v->get_bool();
    } else if (auto* i = slot.As<int>()) {
        *i = static_cast<int>(JsonRead::Number(*v, at));
    } else if (auto* f = slot.As<float>()) {
        *f = static_cast<float>(JsonRead::Number(*v, at));
    } else if (auto* d = slot.As<double>()) {
        *d = JsonRead::Number(*v, at);
    } else if (auto* s = slot.As<std::string>()) {
        if (!v->is_string()) JsonRead::Fail(at, "a text is needed");
        *s = std::string(v->get_string());
    } else if (auto* vec = slot.As<Vector3>()) {
        *vec = JsonRead::Vector(*v, at);
    } else if (auto* c = slot.As<Color>()) {
        *c = JsonRead::Color(*v, at);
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
    const char* kind = o.contains("object") ? "object" : "asset";
    JsonRead::OnlyKeys(o, {kind}, at);
    const std::string path = JsonRead::Text(o, kind, at);
    Object* found = _resolve ? _resolve(kind, path) : nullptr;
    if (!found) JsonRead::Fail(at, std::string("no ") + kind + " at '" + path + "'");
    if (slot.set(slot.ref, found)) return;
    if (auto* go = dynamic_cast<GameObject*>(found))
        for (const auto& c : go->components())
            if (slot.set(slot.ref, c.get())) return;
    JsonRead::Fail(at, "'" + path + "' is not of the field's type");
}

void ContentFieldWriter::Finish() const {
    for (const auto& [key, value] : _fields)
        if (!_used.contains(std::string_view(key)))
            JsonRead::Fail(_where, "no field named '" + std::string(key) + "'");
}

}  // namespace engine
