#pragma once

namespace engine {

// The mouse cursor's visibility. Headless: nothing is drawn, the flag is only kept for
// whoever reads it; the reset of singletons shows the cursor again.
class Cursor {
public:
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
