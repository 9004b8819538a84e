#pragma once

// The content kind "splash": a text splash laid out from its parameters ("text", and
// "closeOnClick", true when absent), hidden until the window manager opens it, the root
// stretched by its creator, an OK button.
class SplashContent {
public:
    static constexpr const char* KIND = "splash";
    static void Register();
};
