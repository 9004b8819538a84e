#pragma once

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
};
