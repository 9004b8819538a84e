/*
 * Routes icon requests to an installed loader, or to the asset bundles when there is none. The two
 * loaders are independent: replacing the one that fills images does not affect the one that
 * returns sprites. Both live in resettable state.
 */
#include "ui/hooks/InterfaceIcons.h"

#include "core/bundles/AssetBundlesManager.h"
#include "engine/core/Singletons.h"

namespace {

struct IconsState {
    InterfaceIcons::Loader loader;
    InterfaceIcons::SpriteLoader spriteLoader;
};

}  // namespace

void InterfaceIcons::SetLoader(Loader loader) {
    engine::ResettableState<IconsState>().loader = std::move(loader);
}

void InterfaceIcons::Load(engine::Image* image, const std::string& iconName) {
    if (!image) return;
    // A copy: the loader may replace itself while it runs.
    const Loader loader = engine::ResettableState<IconsState>().loader;
    if (loader)
        loader(image, iconName);
    else
        AssetBundlesManager::Instance().LoadIconSprite(image, iconName);
}

void InterfaceIcons::SetSpriteLoader(SpriteLoader loader) {
    engine::ResettableState<IconsState>().spriteLoader = std::move(loader);
}

rx::Observable<engine::Ref<engine::SpriteAsset>> InterfaceIcons::LoadSprite(const std::string& iconName) {
    // Copied for the same reason as in Load: the call must outlive a replacement of the stored
    // loader.
    const SpriteLoader loader = engine::ResettableState<IconsState>().spriteLoader;
    if (loader) return loader(iconName);
    // The bundles expect the full path, so the icons folder goes before the name.
    return AssetBundlesManager::Instance().LoadAssetAsync<engine::SpriteAsset>(AssetBundlesManager::UI_ICONS_PATH +
                                                                              iconName);
}
