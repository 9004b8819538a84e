#pragma once

#include <functional>
#include <string>

// The interface's one way to a named sound ("KestromAudio / Click"...). The audio service
// installs its player here; until it does, a play does nothing. A player that throws is
// logged, never passed to the control. Main thread only; the
// player goes back to none at every singletons' reset.
class InterfaceSound {
public:
    using Player = std::function<void(const std::string& soundName)>;

    static void SetPlayer(Player player);
    static void Play(const std::string& soundName);
};
