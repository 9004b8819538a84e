#pragma once

#include <functional>

#include "rx/Disposable.h"

namespace rx {

// Which clock a time-based operator follows: the engine's scaled game time or the
// unscaled real time (which keeps running while the time scale is 0).
enum class TimeKind { Scaled, Unscaled };

// The main thread's clock and work queue, as the engine provides them. rx knows nothing
// of the engine; the engine installs its implementation at start-up and the test host
// installs one on a virtual clock.
class IMainThreadScheduler {
public:
    virtual ~IMainThreadScheduler() = default;

    // Seconds on the chosen clock.
    virtual double Now(TimeKind kind) const = 0;

    // Runs `action` on the main thread in the first frame at or after Now(kind) + delay.
    // Disposing the handle before then cancels it.
    virtual Disposable Schedule(double delaySeconds, TimeKind kind, std::function<void()> action) = 0;

    // Runs `action` once, at the start of the next frame.
    virtual Disposable ScheduleNextFrame(std::function<void()> action) = 0;

    // Runs `action` every frame after the components' Update, until disposed.
    virtual Disposable EveryUpdate(std::function<void()> action) = 0;

    // Runs `action` every frame after the components' LateUpdate, until disposed.
    virtual Disposable EveryLateUpdate(std::function<void()> action) = 0;

    // Thread-safe: queues `action` for the main thread's next drain.
    virtual void Post(std::function<void()> action) = 0;

    virtual bool IsMainThread() const = 0;
};

// The installed scheduler; using a time-based operator with none installed is a
// programming error and throws std::logic_error.
IMainThreadScheduler& MainThread();
void SetMainThreadScheduler(IMainThreadScheduler* scheduler);
bool HasMainThreadScheduler();

// Thread-safe: queues `action` on the installed scheduler, or drops it and returns false when
// none is installed. Other threads post through this rather than MainThread().Post, because
// the scheduler cannot be uninstalled (and destroyed) while a post through here is running.
bool PostToMainThread(std::function<void()> action);

}  // namespace rx
