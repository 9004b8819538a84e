#pragma once

#include "engine/core/Scene.h"

namespace engine {
class GameObject;
}

// The quest-driven tutorials of the town and the map: at every load of either scene an object
// "Quest Tutorials" with the six managers, each with the splashes of its steps from the
// shipped tutorial content. Also lets the team selection find its quest-conditioned
// container.
class QuestTutorials {
public:
    static constexpr const char* OBJECT_NAME = "Quest Tutorials";
    // The shown splashes open above every window.
    static constexpr int SPLASH_LEVEL = 2;

    static void Install();
    // The managers with their steps, on a new object of the scene.
    static engine::GameObject* Place(const engine::Scene& scene);
};
