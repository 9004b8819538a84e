#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// A picture as the interface sees it: a name and a size in pixels. Images share
// sprites; whoever loads a sprite keeps it alive.
class Sprite {
public:
    Sprite(std::string name, Vector2 size) : _name(std::move(name)), _size(size) {}

    static std::shared_ptr<Sprite> Create(std::string name, Vector2 size) {
        return std::make_shared<Sprite>(std::move(name), size);
    }

    const std::string& name() const { return _name; }
    Vector2 size() const { return _size; }

private:
    std::string _name;
    Vector2 _size;
};

}  // namespace engine
