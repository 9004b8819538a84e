#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/core/CoroutineRunner.h"
#include "engine/core/FrameCallbacks.h"
#include "engine/core/IClock.h"
#include "engine/core/InputState.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/OneShotActions.h"
#include "engine/core/Ref.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/detail/UpdateList.h"
#include "rx/MainThreadScheduler.h"

namespace engine {

class GameObject;
class MonoBehaviour;
class SceneSystem;
class ResourceRegistry;

// The headless engine: the frame loop, the main thread's clock and queue, and the state
// behind the static facades (Time, SceneManager, Resources, Input, Screen). One engine
// is current at a time; it installs itself as rx's main-thread scheduler.
//
// Frame() runs one frame in this order:
//   1. time advances from the clock (deltaTime, time, frameCount)
//   2. the main-thread queue is drained (work posted from other threads)
//   3. next-frame actions run, then due timers (unscaled clock first, then scaled)
//   4. input injected since the last frame is delivered
//   5. pending scene loads run (their Awake/OnEnable included)
//   6. Start for components that became active and enabled
//   7. Update, then every-update subscribers
//   8. coroutines waiting for a frame, a time or a condition
//   9. LateUpdate, then every-late-update subscribers
//  10. end of frame: WaitForEndOfFrame routines, then end-of-frame actions
//  11. what was destroyed during the frame is freed
class Engine final : public rx::IMainThreadScheduler {
public:
    explicit Engine(IClock& clock);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws std::logic_error when no engine exists.
    static Engine& Current();
    static Engine* TryCurrent();

    void Frame();
    bool InFrame() const { return _inFrame; }

    // The application's loop: frames at `framesPerSecond` on the engine's clock until
    // Application::Quit is called. Returns the number of frames run.
    std::int64_t RunUntilQuit(double framesPerSecond);

    // rx::IMainThreadScheduler
    double Now(rx::TimeKind kind) const override;
    rx::Disposable Schedule(double delaySeconds, rx::TimeKind kind, std::function<void()> action) override;
    rx::Disposable ScheduleNextFrame(std::function<void()> action) override;
    rx::Disposable EveryUpdate(std::function<void()> action) override;
    rx::Disposable EveryLateUpdate(std::function<void()> action) override;
    void Post(std::function<void()> action) override;
    bool IsMainThread() const override;

    // Runs once at the end of the current frame (of the next one outside a frame).
    rx::Disposable AtEndOfFrame(std::function<void()> action);
    // A routine that belongs to no behaviour: it ends only by itself or when stopped.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& handle);

    // Timer entries the engine holds on both clocks, cancelled ones not yet dropped included.
    std::size_t HeldTimerCount() const { return _scaledTimers.Held() + _unscaledTimers.Held(); }

    // For threads that may outlive the engine: posting after it is gone drops the work.
    std::shared_ptr<MainThreadQueue> Queue() const { return _queue; }

    // Destroys every object of every scene (OnDisable/OnDestroy run) and frees them.
    void UnloadEverything();

    // Time (see Time for the meanings).
    double deltaTime() const { return _deltaTime; }
    double unscaledDeltaTime() const { return _unscaledDeltaTime; }
    double time() const { return _time; }
    double unscaledTime() const { return _unscaledTime; }
    double realtimeSinceStartup() const { return _clock.Now() - _startClock; }
    std::int64_t frameCount() const { return _frameCount; }
    double timeScale() const { return _timeScale; }
    void SetTimeScale(double scale);
    double maximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(double seconds);

    SceneSystem& Scenes() { return *_scenes; }
    ResourceRegistry& Resources() { return *_resources; }
    InputState& Input() { return _input; }
    CoroutineRunner& Coroutines() { return _coroutines; }
    detail::UpdateList& Updates() { return _updates; }

    // Lifecycle bookkeeping, used by the object model.
    void QueueStart(MonoBehaviour& behaviour);
    void Bury(std::unique_ptr<GameObject> object);
    void Bury(std::unique_ptr<Component> component);
    // While suspended, objects that would wake are remembered and woken on the last
    // resume, after `first` (so a loaded scene wakes in hierarchy order).
    void SuspendActivation() { ++_suspended; }
    void ResumeActivation(const std::vector<Ref<GameObject>>& first = {});
    bool ActivationSuspended() const { return _suspended > 0; }
    void DeferActivation(GameObject& object);

private:
    void AdvanceTime();
    void RunTimers();
    void RunStarts();
    void RunEndOfFrame();
    void FreeDestroyed();

    IClock& _clock;
    std::thread::id _mainThread;
    bool _inFrame = false;

    double _startClock = 0.0;
    double _lastFrameClock = 0.0;
    double _deltaTime = 0.0;
    double _unscaledDeltaTime = 0.0;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _timeScale = 1.0;
    double _maximumDeltaTime = 1.0 / 3.0;
    std::int64_t _frameCount = 0;

    std::shared_ptr<MainThreadQueue> _queue;
    TimerQueue _scaledTimers;
    TimerQueue _unscaledTimers;
    OneShotActions _nextFrame;
    FrameCallbacks _everyUpdate;
    FrameCallbacks _everyLateUpdate;
    OneShotActions _endOfFrame;
    CoroutineRunner _coroutines;
    detail::UpdateList _updates;
    InputState _input;
    std::vector<Ref<MonoBehaviour>> _startQueue;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    int _suspended = 0;
    std::vector<Ref<GameObject>> _deferred;

    std::unique_ptr<SceneSystem> _scenes;
    std::unique_ptr<ResourceRegistry> _resources;
};

}  // namespace engine
