#pragma once

#include <optional>
#include <string>

#include "battle_view/VPets.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The battle scene's view: what the foundation reaches of it.
class Battle : public engine::MonoBehaviour {
public:
    // The mission of the battle being played; the start-up empties it.
    static inline std::string MissionId;

    engine::Ref<VPets> PetsViewsContainer;
    // The player's own team id, set by the battle controller from the battle's first state;
    // absent until then.
    std::optional<int> TeamId;
};
