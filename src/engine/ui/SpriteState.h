#pragma once

#include <memory>

namespace engine {

class Sprite;

// The sprites a control shows per state when its transition swaps sprites.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

}  // namespace engine
