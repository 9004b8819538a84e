/*
 * Owns the clock state, queues, routines and scenes, and steps them in a fixed order once per
 * Frame. AdvanceTime comes first, so all later steps of a frame see the same times. Destroyed
 * objects go to Bury and stay in memory until FreeDestroyed, which runs at the end of a frame and
 * on unloading. Waking objects can be held back by a nested count and is then done by the last
 * ResumeActivation.
 */
#include "engine/core/Engine.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/ResourceRegistry.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// Logged instead of thrown, so a failing quit watcher does not keep Frame from freeing what was
// destroyed.
void AnnounceQuitGuarded() {
    try {
        Application::AnnounceQuit();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}
}  // namespace

Engine::Engine(IClock& clock)
    : _clock(clock), _mainThread(std::this_thread::get_id()), _queue(std::make_shared<MainThreadQueue>()) {
    if (g_current) throw std::logic_error("Only one engine may exist at a time");
    _startClock = _clock.Now();
    _lastFrameClock = _startClock;
    // Set before the parts below are built, so their constructors can already reach
    // Engine::Current().
    g_current = this;
    _scenes = std::make_unique<SceneSystem>(*this);
    _resources = std::make_unique<ResourceRegistry>();
    rx::SetMainThreadScheduler(this);
}

Engine::~Engine() {
    // Objects go first, while timers, routines and resources still exist for their OnDisable and
    // OnDestroy.
    UnloadEverything();
    _resources.reset();
    _coroutines.Clear();
    _scaledTimers.Clear();
    _unscaledTimers.Clear();
    _nextFrame.Clear();
    _endOfFrame.Clear();
    _everyUpdate.Clear();
    _everyLateUpdate.Clear();
    _queue->Close();
    _scenes.reset();
    // A second sweep, for what was buried after the unload, such as by destructors of the routines
    // and actions cleared above. g_current stays set until this is over.
    FreeDestroyed();
    if (rx::HasMainThreadScheduler() && &rx::MainThread() == this) rx::SetMainThreadScheduler(nullptr);
    g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("No engine is running");
    return *g_current;
}

Engine* Engine::TryCurrent() {
    return g_current;
}

void Engine::Frame() {
    if (_inFrame) throw std::logic_error("Engine::Frame called from inside a frame");
    _inFrame = true;
    // Clears the flag even when a step throws; otherwise every later Frame would be refused as
    // nested.
    struct FrameEnd {
        bool& inFrame;
        ~FrameEnd() { inFrame = false; }
    } frameEnd{_inFrame};
    AdvanceTime();
    _queue->Drain();
    _nextFrame.RunAll();
    RunTimers();
    _input.BeginFrame(static_cast<float>(_unscaledDeltaTime));
    _scenes->RunPendingLoads();
    RunStarts();
    _updates.RunUpdate();
    _everyUpdate.RunAll();
    _coroutines.ResumeWaiting(_frameCount, _time, _unscaledTime);
    _updates.RunLateUpdate();
    _everyLateUpdate.RunAll();
    RunEndOfFrame();
    AnnounceQuitGuarded();
    FreeDestroyed();
}

std::int64_t Engine::RunUntilQuit(double framesPerSecond) {
    // A rate of 50 gives a step of 0.02 s; zero or less gives 0, and the loop then runs without
    // sleeping.
    const double step = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
    std::int64_t frames = 0;
    double next = _clock.Now();
    while (!Application::IsQuitRequested()) {
        Frame();
        ++frames;
        // The step is added to the planned time, not to the present one, so small oversleeps do
        // not add up. From 1.00 with a step of 0.02, a frame that ends at 1.005 sleeps 0.015;
        // waking at 1.021 still leaves 1.04 as the next target.
        next += step;
        const double wait = next - _clock.Now();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        else
            next = _clock.Now();  // late: do not try to catch up with a burst of frames
    }
    // A quit asked for before the first frame still reaches the watchers.
    AnnounceQuitGuarded();
    return frames;
}

void Engine::AdvanceTime() {
    const double now = _clock.Now();
    _unscaledDeltaTime = now - _lastFrameClock;
    _lastFrameClock = now;
    _unscaledTime += _unscaledDeltaTime;
    // A long stall (a scene load, a debugger) must not become one huge game step.
    const double step = _unscaledDeltaTime < _maximumDeltaTime ? _unscaledDeltaTime : _maximumDeltaTime;
    // With the default maximum of 1/3 s and a scale of 0.5, a stall of 2 s adds 2 to _unscaledTime
    // but only about 0.167 to _time.
    _deltaTime = step * _timeScale;
    _time += _deltaTime;
    ++_frameCount;
}

void Engine::SetTimeScale(double scale) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0.0)) {
        Debug::LogError("Time scale must be a non-negative number");
        return;
    }
    _timeScale = scale;
}

void Engine::SetMaximumDeltaTime(double seconds) {
    if (seconds > 0.0) _maximumDeltaTime = seconds;
}

double Engine::Now(rx::TimeKind kind) const {
    return kind == rx::TimeKind::Scaled ? _time : _unscaledTime;
}

rx::Disposable Engine::Schedule(double delaySeconds, rx::TimeKind kind, std::function<void()> action) {
    const double delay = delaySeconds > 0.0 ? delaySeconds : 0.0;
    // Due times are absolute on the chosen clock, so a time scale of 0 holds back scaled timers
    // that are not yet due while unscaled ones go on.
    if (kind == rx::TimeKind::Scaled) return _scaledTimers.Add(_time + delay, std::move(action));
    return _unscaledTimers.Add(_unscaledTime + delay, std::move(action));
}

rx::Disposable Engine::ScheduleNextFrame(std::function<void()> action) {
    return _nextFrame.Add(std::move(action));
}

rx::Disposable Engine::EveryUpdate(std::function<void()> action) {
    return _everyUpdate.Add(std::move(action));
}

rx::Disposable Engine::EveryLateUpdate(std::function<void()> action) {
    return _everyLateUpdate.Add(std::move(action));
}

void Engine::Post(std::function<void()> action) {
    _queue->Post(std::move(action));
}

bool Engine::IsMainThread() const {
    return std::this_thread::get_id() == _mainThread;
}

rx::Disposable Engine::AtEndOfFrame(std::function<void()> action) {
    return _endOfFrame.Add(std::move(action));
}

CoroutineHandle Engine::StartCoroutine(Coroutine routine) {
    return _coroutines.Start(std::move(routine), nullptr);
}

void Engine::StopCoroutine(const CoroutineHandle& handle) {
    _coroutines.Stop(handle);
}

void Engine::UnloadEverything() {
    if (_scenes) _scenes->UnloadEverything();
    _startQueue.clear();
    FreeDestroyed();
}

void Engine::QueueStart(MonoBehaviour& behaviour) {
    // Keeps a behaviour in the queue at most once; RunStarts clears the flag before calling Start.
    if (behaviour._startQueued) return;
    behaviour._startQueued = true;
    _startQueue.emplace_back(&behaviour);
}

void Engine::RunStarts() {
    // A Start that brings new behaviours to life gets them started in the same phase.
    for (int round = 0; round < 64 && !_startQueue.empty(); ++round) {
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& ref : queue) {
            MonoBehaviour* behaviour = ref.Get();
            // A null reference or a flag cleared in the meantime cancels the queued Start.
            if (!behaviour || !behaviour->_startQueued) continue;
            behaviour->_startQueued = false;
            detail::Lifecycle::Start(*behaviour);
        }
    }
}

void Engine::RunTimers() {
    // A timer made by a timer runs next frame, whichever clock either of them is on.
    const std::uint64_t unscaledMade = _unscaledTimers.Made();
    // Read before either queue runs: taken after the unscaled run, it would let a scaled timer
    // made there fire in this frame.
    const std::uint64_t scaledMade = _scaledTimers.Made();
    _unscaledTimers.RunDue(_unscaledTime, unscaledMade);
    _scaledTimers.RunDue(_time, scaledMade);
}

void Engine::RunEndOfFrame() {
    _coroutines.ResumeEndOfFrame();
    _endOfFrame.RunAll();
}

void Engine::Bury(std::unique_ptr<GameObject> object) {
    if (object) _deadObjects.push_back(std::move(object));
}

void Engine::Bury(std::unique_ptr<Component> component) {
    if (component) _deadComponents.push_back(std::move(component));
}

void Engine::FreeDestroyed() {
    // Freeing runs destructors, which may destroy more; repeat until nothing is left.
    while (!_deadObjects.empty() || !_deadComponents.empty()) {
        auto objects = std::move(_deadObjects);
        auto components = std::move(_deadComponents);
        _deadObjects.clear();
        _deadComponents.clear();
        // The whole batch is forgotten before any of it is freed, so no destructor runs while part
        // of the batch is still registered.
        for (auto& object : objects) detail::Lifecycle::ForgetTree(*object);
        for (auto& component : components) detail::Lifecycle::Forget(*component);
        // Components first: a component's destructor may still read its game object.
        components.clear();
        objects.clear();
    }
}

void Engine::DeferActivation(GameObject& object) {
    _deferred.emplace_back(&object);
}

void Engine::ResumeActivation(const std::vector<Ref<GameObject>>& first) {
    if (_suspended == 0) return;
    if (--_suspended > 0) {
        // An inner resume wakes nothing: going from 2 to 1, it hands its objects to the outermost
        // resume.
        _deferred.insert(_deferred.end(), first.begin(), first.end());
        return;
    }
    for (const auto& ref : first)
        if (GameObject* object = ref.Get()) detail::Lifecycle::Activate(*object);
    while (!_deferred.empty()) {
        // Moved out each round, since waking an object may defer others and grow the list being
        // walked.
        auto deferred = std::move(_deferred);
        _deferred.clear();
        for (auto& ref : deferred)
            if (GameObject* object = ref.Get()) detail::Lifecycle::Activate(*object);
    }
}

}  // namespace engine
