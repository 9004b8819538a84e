#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Singletons.h"
#include "engine/core/VirtualClock.h"

namespace engine::testing {

// A fresh engine on a virtual clock for the animation, sound and machine tests.
class FrameFixture : public ::testing::Test {
protected:
    FrameFixture() : _engine(_clock) {}
    // Before the derived fixture's members go, so components may still use them while
    // they are destroyed.
    void TearDown() override {
        _engine.UnloadEverything();
        Singletons::ResetAll();
    }

    void RunFrames(int frames, double frameSeconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            _clock.Advance(frameSeconds);
            _engine.Frame();
        }
    }
    // Frames of `frameSeconds` until `seconds` have passed.
    void RunFor(double seconds, double frameSeconds = 1.0 / 60.0) {
        const double end = _clock.Now() + seconds - 1e-9;
        while (_clock.Now() < end) RunFrames(1, frameSeconds);
    }

    VirtualClock _clock;
    Engine _engine;
};

}  // namespace engine::testing
