#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

enum class TypeBorder { Simple = 0, Quest = 1, Part = 2 };

// The rarity border sprites of item tiles, loaded without waiting when built; a slot
// stays empty until its sprite arrives, and for good when its load fails.
class ItemHelper {
public:
    using Sprite = std::shared_ptr<engine::Sprite>;
    // Loads a sprite by asset path and calls back with it (or null) on the main thread.
    using SpriteLoader = std::function<void(const std::string& path, std::function<void(Sprite)> done)>;

    static const std::vector<std::string>& Rarities();
    // The loader the asset-bundle layer installs; without one every slot stays empty.
    static void SetSpriteLoader(SpriteLoader loader);
    static std::string BorderPath(const std::string& rarity, TypeBorder typeBorder);

    ItemHelper();

    Sprite GetBorderSprite(const std::string& rarity, TypeBorder typeBorder = TypeBorder::Simple) const;

private:
    using Slots = std::array<Sprite, 3>;
    std::shared_ptr<std::map<std::string, Slots>> _sprites = std::make_shared<std::map<std::string, Slots>>();
};
