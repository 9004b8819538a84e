#pragma once

namespace engine {
class ComponentTypes;
}

// The tutorial step views by the names the splash content gives them.
class TutorialComponentTypes {
public:
    static void Register(engine::ComponentTypes& types);
};
