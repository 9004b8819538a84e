/*
 * Drives every-update hooks by hand: each Frame advances a scaled and an unscaled clock, then runs
 * the hooks. Constructing the clock installs it as the global scheduler and destroying it clears
 * that, so use one at a time. Actions given to the other scheduling calls are dropped.
 */
#pragma once

#include <functional>
#include <map>

#include "rx/MainThreadScheduler.h"

namespace engine::testing {

// A stand-in main-thread clock for the tween tests until they run on the engine's test
// host: frames of a fixed step, a time scale, and every-update hooks.
class FrameClock final : public rx::IMainThreadScheduler {
public:
    FrameClock() { rx::SetMainThreadScheduler(this); }
    ~FrameClock() override { rx::SetMainThreadScheduler(nullptr); }

    double timeScale = 1.0;

    void Frame(double dt = 1.0 / 60.0) {
        _unscaled += dt;
        _scaled += dt * timeScale;
        // Runs over a copy because an action may add or remove hooks. One removed earlier in the
        // frame fails the lookup and is skipped; one added waits for the next frame.
        auto hooks = _everyUpdate;
        for (auto& [id, action] : hooks)
            if (_everyUpdate.count(id)) action();
    }
    void RunFor(double seconds, double dt = 1.0 / 60.0) {
        // The small allowance keeps rounding in the summed steps from adding a frame. With a dt of
        // 0 the loop would never end.
        const double end = _unscaled + seconds - 1e-9;
        while (_unscaled < end) Frame(dt);
    }

    double Now(rx::TimeKind kind) const override {
        return kind == rx::TimeKind::Scaled ? _scaled : _unscaled;
    }
    rx::Disposable Schedule(double, rx::TimeKind, std::function<void()>) override { return {}; }
    rx::Disposable ScheduleNextFrame(std::function<void()>) override { return {}; }
    rx::Disposable EveryUpdate(std::function<void()> action) override {
        const int id = ++_lastId;
        _everyUpdate[id] = std::move(action);
        return rx::Disposable::Create([this, id] { _everyUpdate.erase(id); });
    }
    rx::Disposable EveryLateUpdate(std::function<void()>) override { return {}; }
    void Post(std::function<void()>) override {}
    bool IsMainThread() const override { return true; }

private:
    double _scaled = 0.0;
    double _unscaled = 0.0;
    std::map<int, std::function<void()>> _everyUpdate;
    int _lastId = 0;
};

}  // namespace engine::testing
