#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

class Canvas;

// A particle effect drawn inside an interface canvas rather than in the 3D world: it
// draws in the order of the nearest canvas above it, at that canvas's positions (screen
// pixels on an overlay canvas). Its object gets a ParticleSystem when it wakes, if it has
// none, so the effect plays and stops as any other.
class UIParticleSystem : public MonoBehaviour {
public:
    ParticleSystem* particleSystem() const;
    // The nearest enabled canvas on the object or above it; null outside every canvas.
    Canvas* canvas() const;
    // The order the effect draws in: its canvas's; 0 outside every canvas.
    int sortingOrder() const;

protected:
    void Awake() override;
};

}  // namespace engine
