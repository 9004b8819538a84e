#include "core/audio/InterfaceSound.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Singletons.h"

namespace {

struct SoundState {
    InterfaceSound::Player player;
};

}  // namespace

void InterfaceSound::SetPlayer(Player player) {
    engine::ResettableState<SoundState>().player = std::move(player);
}

void InterfaceSound::Play(const std::string& soundName) {
    // A copy: the player may replace itself while it plays.
    const Player player = engine::ResettableState<SoundState>().player;
    if (!player) return;
    try {
        player(soundName);
    } catch (const std::exception& error) {
        // A sound that cannot play never stops the control that asked for it.
        engine::Debug::LogException(error);
    }
}
