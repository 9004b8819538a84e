#include "ui/windows/SceneTransition.h"

#include <memory>

#include "core/bundles/AssetBundlesManager.h"
#include "engine/core/Debug.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

void Load(const std::string& sceneName) {
    AssetBundlesManager::Instance().LoadSceneAsync(sceneName).Subscribe(
        nullptr, [](std::exception_ptr error) { engine::Debug::LogException(error); });
}

}  // namespace

void SceneTransition::LoadBehindLoadingScreen(const std::string& sceneName) {
    VLoadingScreen* loadingScreen = VLoadingScreen::Instance();
    if (!loadingScreen) {
        Load(sceneName);
        return;
    }
    auto loaded = std::make_shared<bool>(false);
    auto load = [loaded, sceneName] {
        if (*loaded) return;
        *loaded = true;
        Load(sceneName);
    };
    loadingScreen->SetVisible(true).Subscribe([load](rx::Unit) { load(); }, [load](std::exception_ptr) { load(); },
                                              [load] { load(); });
}
