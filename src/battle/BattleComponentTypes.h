#pragma once

namespace engine {
class ComponentTypes;
}

// Registers the battle flow's scene components (and the creatures' views) by name, so content adds them to prefabs and
// the machines' call-method action picks the atom player by its name.
class BattleComponentTypes {
public:
    static void Register(engine::ComponentTypes& types);
};
