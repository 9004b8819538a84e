#pragma once

#include <string>

class CAnimationSystem;

// What playing one atom of each type shows: the records and events for the battle screen,
// the current targets the creatures' machines read, "PET / DAMAGED" to the damaged
// creature, the scroll sounds, the casters' skills in progress and the stall log's labels.
class AtomPlaySteps {
public:
    // Sets the player's step for every type that has one.
    static void Install(CAnimationSystem& player);

    // The scroll's sound name, empty for a scroll that plays none.
    static std::string ScrollSound(const std::string& scrollId);
};
