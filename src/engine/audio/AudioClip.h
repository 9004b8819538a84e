#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// A sound asset: headless, only its name and length. Held by whoever loaded it (a
// resource cache, content, a test); sources reach it through Ref<AudioClip>.
class AudioClip : public Object {
public:
    AudioClip(std::string name, float length);

    // Seconds at pitch 1; never negative.
    float length() const { return _length; }

private:
    float _length;
};

}  // namespace engine
