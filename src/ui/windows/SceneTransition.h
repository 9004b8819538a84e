#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/IProgress.h"

// Going to another scene the way the game does: the loading screen first, then the scene
// once the screen is up (at once when the scene has no loading screen). The scene loads
// once even when the screen's show is superseded by a later one; a failed load is logged.
class SceneTransition {
public:
    // Runs `action` once the loading screen is up (at once without one), also when its show
    // is superseded by a later show or hide.
    static void BehindLoadingScreen(std::function<void()> action);
    static void LoadBehindLoadingScreen(const std::string& sceneName);
    // The same with the load's progress reported to `progress` (none: not reported), and
    // `ended` called once when the load has ended, loaded or failed.
    static void LoadBehindLoadingScreen(const std::string& sceneName,
                                        std::shared_ptr<engine::IProgress<float>> progress,
                                        std::function<void()> ended);
};
