#pragma once

#include <memory>

#include "engine/core/Singleton.h"
#include "rx/CompositeDisposable.h"

// Counts the quest timers down between server updates: every 10 s, 10 s off the empty
// daily-quest slots' waiting time and off the daily orders' reset time.
class CountdownTimeService : public engine::Singleton<CountdownTimeService> {
public:
    static constexpr int STEP_IN_SECONDS = 10;

    ~CountdownTimeService() {
        if (_disposable) _disposable->Dispose();
    }

    // Restarts the ticker; at most one runs however often this is called.
    void ServiceStart();

private:
    friend class engine::Singleton<CountdownTimeService>;
    CountdownTimeService() = default;

    static void Tick();

    std::unique_ptr<rx::CompositeDisposable> _disposable;
};
