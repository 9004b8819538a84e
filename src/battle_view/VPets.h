#pragma once

#include <map>
#include <string>

#include "battle_view/PetView.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// The battle view's pets by slot key (team id, "_", slot id).
class VPets : public engine::MonoBehaviour {
public:
    std::map<std::string, engine::Ref<PetView>> PetsViews;

    // The pet's scene object in that slot, null when the slot holds none (or it is gone).
    engine::GameObject* PetObject(const std::string& slotKey) const;
};
