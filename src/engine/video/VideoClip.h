#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// A video asset: headless, only its name and length.
class VideoClip : public Object {
public:
    VideoClip(std::string name, double length);

    // Seconds; never negative.
    double length() const { return _length; }

private:
    double _length;
};

}  // namespace engine
