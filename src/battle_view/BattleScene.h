#pragma once

// The scene "Battle" as content: the camera over the field, the creatures' registry and
// their default places, the aiming surface and arc, the object "Client" with the battle
// controller, the view, the atom player, the state-machine relay and the history model,
// and the interface canvases with every widget the view and the controller read.
class BattleScene {
public:
    static constexpr const char* SCENE_NAME = "Battle";
    // The default canvas's child that holds the mission's battle tutorial, and the object
    // (and registered component type) of the tutorials' manager.
    static constexpr const char* TUTORIAL_CONTAINER = "Tutorial Container";
    static constexpr const char* TUTORIAL_MANAGER = "InBattleTutorialManager";

    static void Register();
    // Builds the content into the scene being loaded.
    static void Build();
};
