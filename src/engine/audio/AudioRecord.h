#pragma once

#include <string>

namespace engine {

// One line of the headless mixer's log.
struct AudioRecord {
    enum class Kind {
        Play,     // a source started its clip
        OneShot,  // a source played a clip once on top of whatever it plays
        Stop,     // a source was stopped
        End,      // a source's clip ran to its end
    };

    Kind kind = Kind::Play;
    double time = 0.0;  // real (unscaled) seconds
    std::string source{};
    std::string clip{};
    float volume = 0.0f;  // what is heard: 0 when muted
    float pitch = 1.0f;
    bool loop = false;
};

}  // namespace engine
