/*
 * Puts a named icon into an image through the installed loader, or through AssetBundlesManager
 * when there is none. The loader lives in resettable state, so a reset drops it.
 */
#include "ui/InterfaceIcons.h"

#include "core/AssetBundlesManager.h"
#include "engine/core/Singletons.h"

namespace {

struct IconsState {
    InterfaceIcons::Loader loader;
};

}  // namespace

// An empty loader brings back the AssetBundlesManager route.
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
