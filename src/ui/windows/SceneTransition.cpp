#include "ui/windows/SceneTransition.h"

#include <memory>

#include "core/bundles/AssetBundlesManager.h"
#include "engine/core/Debug.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

void Load(const std::string& sceneName, const std::shared_ptr<engine::IProgress<float>>& progress,
          const std::function<void()>& ended) {
    auto end = [ended] {
        if (ended) ended();
    };
    AssetBundlesManager::Instance()
        .LoadSceneAsync(sceneName, progress)
        .Subscribe(
            nullptr,
            [end](std::exception_ptr error) {
                engine::Debug::LogException(error);
                end();
            },
            end);
}

}  // namespace

void SceneTransition::LoadBehindLoadingScreen(const std::string& sceneName) {
    LoadBehindLoadingScreen(sceneName, nullptr, nullptr);
}

void SceneTransition::LoadBehindLoadingScreen(const std::string& sceneName,
                                              std::shared_ptr<engine::IProgress<float>> progress,
                                              std::function<void()> ended) {
    VLoadingScreen* loadingScreen = VLoadingScreen::Instance();
    if (!loadingScreen) {
        Load(sceneName, progress, ended);
        return;
    }
    auto loaded = std::make_shared<bool>(false);
    auto load = [loaded, sceneName, progress, ended] {
        if (*loaded) return;
        *loaded = true;
        Load(sceneName, progress, ended);
    };
    loadingScreen->SetVisible(true).Subscribe([load](rx::Unit) { load(); },
                                              [load](std::exception_ptr) { load(); }, [load] { load(); });
}
