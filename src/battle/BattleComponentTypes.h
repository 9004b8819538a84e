#pragma once

namespace engine {
class ComponentTypes;
}

// Registers the battle flow's scene components by name, so content adds them to prefabs and
// the machines' call-method action picks the atom player by its name. The creatures' views
// are the battle screen's (BattleViewComponentTypes).
class BattleComponentTypes {
public:
    static void Register(engine::ComponentTypes& types);
};
