/*
 * Turns a NaN, infinite or negative length into 0, so players can compare against it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, float length)
    : Object(std::move(name)), _length(std::isfinite(length) ? std::max(0.0f, length) : 0.0f) {}

}  // namespace engine
