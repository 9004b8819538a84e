#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// An image asset as far as a headless engine needs one: a name and a size in pixels.
class Texture : public Object {
public:
    Texture() = default;
    Texture(std::string name, int width, int height)
        : Object(std::move(name)), _width(width), _height(height) {}

    int width() const { return _width; }
    int height() const { return _height; }

protected:
    void SetDimensions(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
