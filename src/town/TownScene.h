#pragma once

// The scene "Town" as content: the camera over the town and the parent of its buildings,
// the town view with its lock, icon and header templates and the player plate, the
// controller, and the default canvas with "Panels" (the town panel), "Windows Container"
// (the barrack, scroll crafting, inventory, quests, mailbox, and arena rank windows), "Tutorials
// Container", the story-dialog, quest-dialog, daily-quest news and battle result templates,
// and the scene's message boxes, toast and busy overlay. When the run has no loading screen,
// the town makes its own, which goes with the scene.
class TownScene {
public:
    static constexpr const char* SCENE_NAME = "Town";

    static void Register();
    // Builds the content into the scene being loaded.
    static void Build();
};
