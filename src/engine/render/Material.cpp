/*
 * Stores shader property values in one table per value type, keyed by name. The typed setters and
 * getters go through Store and Read, so they share the same rules for new and missing names. The
 * tables are separate, so one name can hold a colour and a float at once, and setting one leaves
 * the other alone.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {

// Looks up by string_view and builds a std::string key only when the name is new.
template <class Table, class Value>
void Store(Table& table, std::string_view name, const Value& value) {
    const auto it = table.find(name);
    if (it != table.end()) {
        it->second = value;
    } else {
        table.emplace(std::string(name), value);
    }
}

template <class Table>
auto Read(const Table& table, std::string_view name) -> typename Table::mapped_type {
    const auto it = table.find(name);
    // Returns by value, since a missing name has no entry to refer to; reading doesn't add one.
    return it == table.end() ? typename Table::mapped_type{} : it->second;
}

}  // namespace

Material::Material(Shader* shader) : Object(shader ? shader->name() : std::string()), _shader(shader) {
    // A fresh material shows its shader's colour at full strength.
    if (shader && shader->HasProperty("_Color")) _colors.emplace("_Color", Color::white);
}

// The base is built from the name alone, so nothing else of the source's Object part is carried
// over.
Material::Material(const Material& source)
    : Object(source.name()),
      _shader(source._shader),
      _colors(source._colors),
      _floats(source._floats),
      _vectors(source._vectors),
      _textures(source._textures),
      _renderQueue(source._renderQueue) {}

void Material::SetShader(Shader* shader) {
    if (shader) _shader = shader;
}

void Material::SetColor(std::string_view name, const Color& value) {
    Store(_colors, name, value);
}
Color Material::GetColor(std::string_view name) const {
    return Read(_colors, name);
}
void Material::SetFloat(std::string_view name, float value) {
    Store(_floats, name, value);
}
float Material::GetFloat(std::string_view name) const {
    return Read(_floats, name);
}
void Material::SetVector(std::string_view name, const Vector4& value) {
    Store(_vectors, name, value);
}
Vector4 Material::GetVector(std::string_view name) const {
    return Read(_vectors, name);
}
void Material::SetTexture(std::string_view name, Texture* value) {
    Store(_textures, name, Ref<Texture>(value));
}
Texture* Material::GetTexture(std::string_view name) const {
    return Read(_textures, name).Get();
}

bool Material::HasProperty(std::string_view name) const {
    if (Shader* s = shader(); s && s->HasProperty(name)) return true;
    // An entry counts whatever its value, so a texture set to null still makes the property
    // present.
    return _colors.contains(name) || _floats.contains(name) || _vectors.contains(name) ||
           _textures.contains(name);
}

// Replaces the tables whole: a value set only on this material is lost, not merged. Shader, name
// and render queue stay as they are.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    _colors = other._colors;
    _floats = other._floats;
    _vectors = other._vectors;
    _textures = other._textures;
}

}  // namespace engine
