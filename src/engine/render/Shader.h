#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class ShaderLibrary;

// A shader as the headless engine knows it: a name and the properties it declares.
// Shaders live in the ShaderLibrary; materials refer to them.
class Shader final : public Object {
public:
    // The registered shader of this name, or null.
    static Shader* Find(std::string_view name);

    // Declared by the shader itself (a material may carry more).
    bool HasProperty(std::string_view property) const;
    const std::vector<std::string>& properties() const { return _properties; }

private:
    friend class ShaderLibrary;
    Shader(std::string name, std::vector<std::string> properties)
        : Object(std::move(name)), _properties(std::move(properties)) {}

    std::vector<std::string> _properties;
};

}  // namespace engine
