#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"

// One engine on a virtual clock for the whole fuzzing process, with the log silenced:
// targets that need timers, the main-thread queue or singletons run their input through
// frames of it.
class FuzzEngine {
public:
    static FuzzEngine& Get() {
        static FuzzEngine instance;
        return instance;
    }

    void Frame(double advanceSeconds = 0.0) {
        _clock.Advance(advanceSeconds);
        _engine.Frame();
    }

private:
    FuzzEngine() : _engine(_clock) {
        engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    }

    engine::VirtualClock _clock;
    engine::Engine _engine;
};
