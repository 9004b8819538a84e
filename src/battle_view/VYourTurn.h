#pragma once

#include "engine/core/MonoBehaviour.h"

// The your-turn banner; its animation ends by calling ReadyToDestroy (the message of the
// same name), and the battle screen starts the turn's controls when the banner is gone.
class VYourTurn : public engine::MonoBehaviour {
public:
    VYourTurn();

    void ReadyToDestroy();
};
