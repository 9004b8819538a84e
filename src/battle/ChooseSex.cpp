/*
 * Stores the chosen hero under HERO_KEY, then destroys the object carrying this component.
 */
#include "battle/ChooseSex.h"

#include "core/storage/DataStorageService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

void ChooseSex::DieIsCast(const std::string& val) {
    DataStorageService::Instance().Set(HERO_KEY, val, false);
    engine::Object::Destroy(gameObject());
}
