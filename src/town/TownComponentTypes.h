#pragma once

namespace engine {
class ComponentTypes;
}

// Registers the town scene's components by name, so content places them (the building
// models carry VBuilding).
class TownComponentTypes {
public:
    static void Register(engine::ComponentTypes& types);
};
