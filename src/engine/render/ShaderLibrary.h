#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/render/Shader.h"

namespace engine {

// Every shader by name: the engine's built-in ones from the start, and those content
// ships, registered as it loads.
class ShaderLibrary : public Singleton<ShaderLibrary> {
public:
    Shader* Find(std::string_view name) const;
    // Registers a shader, or returns the one already registered under the name.
    Shader* Register(std::string name, std::vector<std::string> properties = {});

private:
    friend class Singleton<ShaderLibrary>;
    ShaderLibrary();

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<Shader>, NameHash, std::equal_to<>> _shaders;
};

}  // namespace engine
