/*
 * Stores the display settings that callers set and read back; nothing here touches a real display.
 * The values share one resettable state, fetched anew on each call so that no reference to it is
 * kept across a reset.
 */
#include "engine/core/Screen.h"

#include "engine/core/Debug.h"
#include "engine/core/Singletons.h"

namespace engine {

namespace {

struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    bool fullScreen = true;
    int sleepTimeout = Screen::SystemSetting;
};

ScreenState& State() {
    return ResettableState<ScreenState>();
}

}  // namespace

int Screen::width() {
    return State().width;
}

int Screen::height() {
    return State().height;
}

float Screen::dpi() {
    return State().dpi;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen resolution must be positive");
        return;
    }
    State().width = width;
    State().height = height;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen resolution must be positive");
        return;
    }
    // The size is checked before this point, so a refused size leaves the full-screen flag
    // unchanged as well.
    SetResolution(width, height);
    State().fullScreen = fullScreen;
}

bool Screen::fullScreen() {
    return State().fullScreen;
}

void Screen::SetFullScreen(bool fullScreen) {
    State().fullScreen = fullScreen;
}

void Screen::SetDpi(float dpi) {
    // Zero, negative and NaN densities are all stored as 0, the value for an unknown density.
    State().dpi = dpi > 0.0f ? dpi : 0.0f;
}

int Screen::sleepTimeout() {
    return State().sleepTimeout;
}

void Screen::SetSleepTimeout(int timeout) {
    State().sleepTimeout = timeout;
}

}  // namespace engine
