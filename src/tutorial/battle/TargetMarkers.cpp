/*
 * Turns a slot key into a scene path and activates the object found there: "1_2" gives "Pets
 * Container/1_2/TargetEnemy".
 */
#include "tutorial/battle/TargetMarkers.h"

#include "engine/core/GameObject.h"

std::string TargetMarkers::PathOf(const std::string& slotKey) {
    return "Pets Container/" + slotKey + "/TargetEnemy";
}

void TargetMarkers::Show(std::initializer_list<const char*> slotKeys) {
    for (const char* key : slotKeys)
        if (engine::GameObject* marker = engine::GameObject::Find(PathOf(key))) marker->SetActive(true);
}
