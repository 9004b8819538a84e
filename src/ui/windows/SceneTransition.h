#pragma once

#include <string>

// Going to another scene the way the game does: the loading screen first, then the scene
// once the screen is up (at once when the scene has no loading screen). The scene loads
// once even when the screen's show is superseded by a later one; a failed load is logged.
class SceneTransition {
public:
    static void LoadBehindLoadingScreen(const std::string& sceneName);
};
