#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/SpriteAsset.h"
#include "rx/Observable.h"

namespace engine {
class Image;
}

// The interface's one way to an icon by its name below the icons folder ("item/gold",
// "avatars/hero_male"): through AssetBundlesManager::LoadIconSprite, unless another loader
// is installed (a test's, one that records what was asked). Main thread only; an installed
// loader goes back to none at every singletons' reset.
class InterfaceIcons {
public:
    // Puts the icon on the image when it has arrived, if the image still exists.
    using Loader = std::function<void(engine::Image* image, const std::string& iconName)>;

    // None puts the asset bundles back.
    static void SetLoader(Loader loader);
    // A null image loads nothing.
    static void Load(engine::Image* image, const std::string& iconName);

    // For a view that keeps the sprite itself: one sprite, or an error when it cannot be loaded.
    using SpriteLoader = std::function<rx::Observable<engine::Ref<engine::SpriteAsset>>(const std::string& iconName)>;
    static void SetSpriteLoader(SpriteLoader loader);
    static rx::Observable<engine::Ref<engine::SpriteAsset>> LoadSprite(const std::string& iconName);
};
