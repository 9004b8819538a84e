#pragma once

namespace engine {
class ComponentTypes;
}

// The battle tutorials of the first missions: their component types, their built-in
// content, and the battle controller's hook that starts the mission's tutorial through the
// scene's InBattleTutorialManager.
class BattleTutorials {
public:
    static void RegisterComponentTypes(engine::ComponentTypes& types);
    static void Install();
};
