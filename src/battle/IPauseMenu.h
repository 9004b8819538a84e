#pragma once

#include "engine/core/MonoBehaviour.h"
#include "rx/Event.h"

// The battle's pause window as the controller drives it: which entries it shows, and the
// player's restart and leave.
class IPauseMenu : public engine::MonoBehaviour {
public:
    // Raised once per press, when the closing that press started has ended.
    virtual const rx::Event<>& ActionClickRestart() const = 0;
    virtual const rx::Event<>& ActionClickExit() const = 0;

    virtual void SetIsExitVisible(bool value) = 0;
    virtual void SetIsRestartVisible(bool value) = 0;
};
