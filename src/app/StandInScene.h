#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"

// What a scene holds until its subsystem provides it: one object that says the scene was
// reached, so a run shows how far the game got.
class StandInScene : public engine::MonoBehaviour {
public:
    // Registers the scene `name` with this stand-in as its only content.
    static void Register(const std::string& name);

protected:
    void Start() override;
};
