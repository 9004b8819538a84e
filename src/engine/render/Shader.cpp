/*
 * Answers lookups through the ShaderLibrary singleton, and property queries by a linear,
 * case-sensitive search of the declared names.
 */
#include "engine/render/Shader.h"

#include <algorithm>

#include "engine/render/ShaderLibrary.h"

namespace engine {

Shader* Shader::Find(std::string_view name) {
    return ShaderLibrary::Instance().Find(name);
}

bool Shader::HasProperty(std::string_view property) const {
    return std::find(_properties.begin(), _properties.end(), property) != _properties.end();
}

}  // namespace engine
