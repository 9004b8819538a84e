/*
 * Fills the name-to-shader map with the built-in shaders on construction, then serves lookups and
 * later registrations from it; the map owns each shader, and callers get raw pointers.
 */
#include "engine/render/ShaderLibrary.h"

namespace engine {

namespace {

const std::vector<std::string>& ColourAndTexture() {
    static const std::vector<std::string> properties{"_Color", "_MainTex"};
    return properties;
}

}  // namespace

ShaderLibrary::ShaderLibrary() {
    for (const char* name :
         {"Standard", "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Unlit/Transparent Cutout",
          "Mobile/Unlit (Supports Lightmap)", "Mobile/Diffuse", "Mobile/Particles/Additive",
          "Mobile/Particles/Alpha Blended", "Particles/Standard Unlit", "Sprites/Default", "UI/Default"}) {
        Register(name, ColourAndTexture());
    }
}

Shader* ShaderLibrary::Find(std::string_view name) const {
    const auto it = _shaders.find(name);
    return it == _shaders.end() ? nullptr : it->second.get();
}

Shader* ShaderLibrary::Register(std::string name, std::vector<std::string> properties) {
    // The first registration wins: a second call under the same name returns the existing shader
    // and ignores the new property list.
    if (Shader* existing = Find(name)) return existing;
    auto shader = std::unique_ptr<Shader>(new Shader(name, std::move(properties)));
    // Taken before the move below leaves `shader` empty.
    Shader* raw = shader.get();
    _shaders.emplace(std::move(name), std::move(shader));
    return raw;
}

}  // namespace engine
