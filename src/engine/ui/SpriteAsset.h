#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite packed with the application, as a resource:
//     Resources::RegisterAsset("Sprites/load_icon", [] { return std::make_unique<SpriteAsset>(...); });
//     Resources::Load<SpriteAsset>("Sprites/load_icon")->sprite();
class SpriteAsset final : public Object {
public:
    explicit SpriteAsset(std::shared_ptr<Sprite> sprite)
        : Object(sprite ? sprite->name() : std::string()), _sprite(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }

private:
    std::shared_ptr<Sprite> _sprite;
};

}  // namespace engine
