#pragma once

namespace engine {
class Transform;
}

// Exactly n stars in a star container whose first child is the template: missing stars are
// copied from it, surplus ones hidden; n of 0 or less hides every star. Shared by the creature
// cell and the grades tab.
class EvolutionStars {
public:
    static void Show(engine::Transform* container, int count);
};
