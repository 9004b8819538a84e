#include "battle_view/VPets.h"

#include "engine/core/GameObject.h"

engine::GameObject* VPets::PetObject(const std::string& slotKey) const {
    auto it = PetsViews.find(slotKey);
    if (it == PetsViews.end() || !it->second) return nullptr;
    return it->second->gameObject();
}
