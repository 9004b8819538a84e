#pragma once

// The scene "Map" as content: the camera over the map with its drag surface, the marker
// template and the path points' container, the town object, and the interface canvas with
// the company and town buttons, the quests button, "Windows Container" with the mission window
// and the quests window, and the quest-dialog and story-dialog templates.
class MapScene {
public:
    static constexpr const char* SCENE_NAME = "Map";

    static void Register();
    // Builds the content into the scene being loaded.
    static void Build();
};
