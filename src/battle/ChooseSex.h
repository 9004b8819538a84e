#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"

// The one-time choice of the player's hero, kept in the server-side client data.
class ChooseSex : public engine::MonoBehaviour {
public:
    static constexpr const char* HERO_KEY = "HERO_KEY";
    static constexpr const char* HERO_MALE = "hero_male";
    static constexpr const char* HERO_FEMALE = "hero_female";

    // Bound to the two choice buttons: stores the choice and removes the view.
    void DieIsCast(const std::string& val);
};
