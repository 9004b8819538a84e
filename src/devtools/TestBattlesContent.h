#pragma once

// The scene "Test Battles" as content: the camera with the developer's fly camera (disabled),
// the event system, and the default canvas with the screen "Test Battles" (the test battles'
// "Buttons", the arenas' "Arenas" with their toggle group, and the inactive "Templates" of a
// button and a toggle), the "Town Button", a developer's label, and the scene's message
// boxes, toast and busy overlay; the controller "Test Battles Controller". The loading screen
// is the run's own: the scene is loaded behind it.
class TestBattlesContent {
public:
    static constexpr const char* SCENE_NAME = "Test Battles";

    static void Register();
    // Builds the content into the scene being loaded.
    static void Build();
};
