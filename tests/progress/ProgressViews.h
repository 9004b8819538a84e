#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "net/api/WorldConfigResponse.h"
#include "ui/ViewFields.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/items/ItemHelper.h"

// What the tests of the quests window, its rows and the mailbox give the views: icons that
// arrive at once and the items they show; and how they read a sprite back.
namespace progress_views {

using engine::GameObject;
using engine::Transform;
using ui_fixtures::SetField;

inline std::shared_ptr<engine::Sprite> SpriteNamed(const std::string& name) {
    return engine::Sprite::Create(name, {1, 1});
}

// Icons and borders arrive at once, each a sprite named after its path.
inline void UseInstantIcons() {
    InterfaceIcons::SetLoader(
        [](engine::Image* image, const std::string& icon) { image->SetSprite(SpriteNamed(icon)); });
    ItemHelper::SetSpriteLoader([](const std::string& path, std::function<void(ItemHelper::Sprite)> done) {
        done(SpriteNamed(path));
    });
}

// A world configuration that knows these items (rarity "rare").
inline void UseItems(const std::vector<std::string>& ids) {
    WorldConfigResponse config;
    for (const auto& id : ids) {
        SubclassConsumableItems item;
        item.Id = id;
        item.Rarity = "rare";
        config.ConsumableItems.push_back(item);
    }
    WorldConfigCacheService::Instance().SetCache(config);
}

inline std::string SpriteName(const engine::Image* image) {
    if (!image) return "";
    const auto& sprite = image->overrideSprite() ? image->overrideSprite() : image->sprite();
    return sprite ? sprite->name() : "";
}

}  // namespace progress_views
