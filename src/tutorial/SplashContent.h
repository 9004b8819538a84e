#pragma once

// The content kind "splash": a text splash laid out from its parameters ("text", and
// "closeOnClick", true when absent), hidden until the window manager opens it, the root
// stretched by its creator, an OK button. Registering also adds the kind of the steps'
// effects.
class SplashContent {
public:
    static constexpr const char* KIND = "splash";
    // A step's highlight effect: an interface element ("name", "scale", 1 when absent) whose
    // image lets the pointer through to the control it marks.
    static constexpr const char* EFFECT_KIND = "tutorial_effect";
    static void Register();
};
