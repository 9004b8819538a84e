#pragma once

namespace engine {
class ComponentTypes;
}

// Registers the battle scene's components by name: the battle flow's, then the creatures'
// views, so content adds them to prefabs.
class BattleViewComponentTypes {
public:
    static void Register(engine::ComponentTypes& types);
};
