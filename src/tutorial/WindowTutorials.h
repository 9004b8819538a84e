#pragma once

#include <string>
#include <vector>

#include "tutorial/TutorialSplashInfo.h"

namespace engine {
class Transform;
}

// The tutorial stack behind the help buttons, and the splash sets of the windows built
// without one: each scene's windows named below get a container with their set as the
// scene loads (copies of a template window carry it too).
class WindowTutorials {
public:
    struct Entry {
        // Below the default canvas.
        const char* Path;
        const char* SplashId;
        // Shown as copies of the object, not as the object itself.
        bool Copied = false;
    };
    // The help splashes open over their window, above every window level.
    static constexpr int SPLASH_LEVEL = 2;
    static constexpr const char* COPY_SUFFIX = "(Clone)";

    static const std::vector<Entry>& Windows();
    // Connects the help buttons to the stack, the splash content kind, and the windows'
    // sets at every scene load.
    static void Install();
    // Gives the windows under `canvas` their containers (a window that has one keeps it).
    static void Attach(engine::Transform* canvas);
};
