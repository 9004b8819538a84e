#pragma once

#include <string>

#include "engine/render/Texture.h"

namespace engine {

// A plain image loaded from content (icons, sprites' sheets).
class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height) : Texture(std::string(), width, height) {}
    Texture2D(std::string name, int width, int height) : Texture(std::move(name), width, height) {}
};

}  // namespace engine
