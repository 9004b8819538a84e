/*
 * Runs an action behind the loading screen, most often a scene load. BehindLoadingScreen listens
 * to the screen's show and starts the action at its first value, error or completion. Load then
 * follows the scene's own stream and reports its end to the caller.
 */
#include "ui/windows/SceneTransition.h"

#include <memory>
#include <utility>

#include "core/bundles/AssetBundlesManager.h"
#include "engine/core/Debug.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

void Load(const std::string& sceneName, const std::shared_ptr<engine::IProgress<float>>& progress,
          const std::function<void()>& ended) {
    // Shared by the error and completion handlers; an empty callback is allowed.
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

void SceneTransition::BehindLoadingScreen(std::function<void()> action) {
    VLoadingScreen* loadingScreen = VLoadingScreen::Instance();
    if (!loadingScreen) {
        action();
        return;
    }
    // Each handler holds its own copy of the lambda, so the flag is shared by pointer; with a
    // plain bool, a value followed by completion would run the action twice.
    auto done = std::make_shared<bool>(false);
    auto once = [done, action = std::move(action)] {
        // The flag is set before the action runs, so a signal arriving during the action is
        // ignored.
        if (!std::exchange(*done, true)) action();
    };
    loadingScreen->SetVisible(true).Subscribe([once](rx::Unit) { once(); }, [once](std::exception_ptr) { once(); },
                                              once);
}

void SceneTransition::LoadBehindLoadingScreen(const std::string& sceneName) {
    LoadBehindLoadingScreen(sceneName, nullptr, nullptr);
}

void SceneTransition::LoadBehindLoadingScreen(const std::string& sceneName,
                                              std::shared_ptr<engine::IProgress<float>> progress,
                                              std::function<void()> ended) {
    // Captured by value, because the screen may come up after this call has returned.
    BehindLoadingScreen([sceneName, progress, ended] { Load(sceneName, progress, ended); });
}
