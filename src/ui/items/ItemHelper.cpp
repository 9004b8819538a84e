/*
 * Builds the asset paths of rarity borders and keeps the sprites a loader delivers for them. The
 * constructor requests a sprite for each rarity and slot, so SetSpriteLoader has to be called
 * before a helper is built; GetBorderSprite only reads what has arrived.
 */
#include "ui/items/ItemHelper.h"

namespace {
// A static inside a function is built on the first call, so a loader can be installed during
// start-up whatever the order of other statics.
ItemHelper::SpriteLoader& Loader() {
    static ItemHelper::SpriteLoader loader;
    return loader;
}
}  // namespace

const std::vector<std::string>& ItemHelper::Rarities() {
    static const std::vector<std::string> rarities = {"common", "uncommon", "magic",    "rare",
                                                      "epic",   "unique",   "legendary"};
    return rarities;
}

void ItemHelper::SetSpriteLoader(SpriteLoader loader) {
    Loader() = std::move(loader);
}

std::string ItemHelper::BorderPath(const std::string& rarity, TypeBorder typeBorder) {
    switch (typeBorder) {
        case TypeBorder::Quest:
            return "Assets/ResourcesNotEmbeded/UI/Sprites/2.0/Town/QuestDialog/border_" + rarity;
        case TypeBorder::Part:
            return "Assets/ResourcesNotEmbeded/UI/Sprites/2.0/Universal/Items/part_border_" + rarity;
        case TypeBorder::Simple:
        default:
            return "Assets/ResourcesNotEmbeded/UI/Sprites/2.0/Universal/Items/border_" + rarity;
    }
}

ItemHelper::ItemHelper() {
    // Each rarity gets its empty slots before the loader is checked, so the "common" entry that
    // GetBorderSprite falls back on exists even without one.
    for (const auto& rarity : Rarities()) (*_sprites)[rarity] = Slots{};
    if (!Loader()) return;
    // Sprites arriving after this helper is gone land in nothing.
    std::weak_ptr<std::map<std::string, Slots>> weak = _sprites;
    for (const auto& rarity : Rarities()) {
        // The slot number is the TypeBorder value. A new kind needs this bound, the array size and
        // the range check in GetBorderSprite changed together. Seven rarities with three slots
        // make 21 requests.
        for (int slot = 0; slot < 3; ++slot) {
            Loader()(BorderPath(rarity, static_cast<TypeBorder>(slot)), [weak, rarity, slot](Sprite sprite) {
                if (auto sprites = weak.lock())
                    (*sprites)[rarity][static_cast<std::size_t>(slot)] = std::move(sprite);
            });
        }
    }
}

ItemHelper::Sprite ItemHelper::GetBorderSprite(const std::string& rarity, TypeBorder typeBorder) const {
    auto found = _sprites->find(rarity);
    // An unknown rarity takes the common border of the same kind. A known one whose sprite has not
    // arrived gives null, without this fallback.
    if (found == _sprites->end()) found = _sprites->find("common");
    const int slot = static_cast<int>(typeBorder);
    if (slot < 0 || slot > 2) return nullptr;
    return found->second[static_cast<std::size_t>(slot)];
}
