/*
 * Looks up the particle system and the canvas on each call instead of storing pointers here, and
 * makes sure on waking that a particle system exists.
 */
#include "engine/particles/UIParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

ParticleSystem* UIParticleSystem::particleSystem() const {
    return GetComponent<ParticleSystem>();
}

Canvas* UIParticleSystem::canvas() const {
    return Canvas::FindNearest(gameObject());
}

int UIParticleSystem::sortingOrder() const {
    Canvas* c = canvas();
    return c ? c->EffectiveSortingOrder() : 0;
}

void UIParticleSystem::Awake() {
    if (!particleSystem()) gameObject()->AddComponent<ParticleSystem>();
}

}  // namespace engine
