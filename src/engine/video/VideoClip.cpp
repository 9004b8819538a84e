#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

VideoClip::VideoClip(std::string name, double length)
    : Object(std::move(name)), _length(std::isfinite(length) ? std::max(0.0, length) : 0.0) {}

}  // namespace engine
