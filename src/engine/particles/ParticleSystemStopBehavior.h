#pragma once

namespace engine {

// What Stop does with the particles already out: let them live out their lifetime, or
// remove them at once.
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

}  // namespace engine
