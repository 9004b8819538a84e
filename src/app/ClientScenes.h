#pragma once

// The scenes of the build: scene 0 first, then the game's scenes by name.
class ClientScenes {
public:
    static constexpr const char* FIRST_SCENE = "Boot";

    // Registers scene 0 (build index 0), the start-up's "Preloader" and every game scene.
    static void Register();
};
