#pragma once

#include <array>
#include <string_view>

// The scenes of the build: scene 0 first, then the game's scenes by name.
class ClientScenes {
public:
    static constexpr const char* FIRST_SCENE = "Boot";

    // The game's scenes that no subsystem provides yet; each gets a StandInScene. A name
    // leaves this table when its subsystem registers the real scene.
    static constexpr std::array<std::string_view, 1> STAND_INS = {"Test Battles"};

    // Registers scene 0 (build index 0), the start-up's "Preloader" and every game scene.
    static void Register();
};
