#pragma once

// The content kind "splash": a text splash laid out from its parameters ("text", and
// "closeOnClick", true when absent, and "passClickTo", the names of the controls under it that
// a release on it clicks), hidden until the window manager opens it, the root
// stretched by its creator, an OK button; optionally plain interface "children" (names) and
// the "steps" that lead through it (step views by type name, on the splash or a child, with
// their fields). Registering also adds the step views' type names and the kind of their
// effects.
class SplashContent {
public:
    static constexpr const char* KIND = "splash";
    // A step's highlight effect: an interface element ("name", "scale", 1 when absent) whose
    // image lets the pointer through to the control it marks.
    static constexpr const char* EFFECT_KIND = "tutorial_effect";
    static void Register();
};
