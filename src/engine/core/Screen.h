#pragma once

namespace engine {

// The display the interface lays itself out on. Headless: the size and density are
// whatever the application (or a test) sets; the reset of singletons restores the defaults
// (1920 x 1080 at 96 dpi).
class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    // Dots per inch; 0 when the device does not say.
    static float dpi();
    // Non-positive sizes are refused; the two-argument form keeps the full-screen flag.
    static void SetResolution(int width, int height);
    static void SetResolution(int width, int height, bool fullScreen);
    // Whether the application covers the whole display (the default).
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);
    static void SetDpi(float dpi);
    // How long the device may stay idle before its screen sleeps: seconds, or
    // NeverSleep / SystemSetting.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace engine
