/*
 * Runs a behaviour's delayed calls, coroutines and named messages. Coroutines go to the engine's
 * scheduler with this behaviour as their owner. Delayed calls are kept here as shared records
 * whose timers hold them only weakly, so a dropped record silences its timer. Both Invoke variants
 * pass through ScheduleInvoke, and the destructor cancels what is left.
 */
#include "engine/core/MonoBehaviour.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

struct MonoBehaviour::Invocation {
    std::function<void()> action;
    double repeatRate = 0.0;
    rx::Disposable timer;
    bool over = false;

    // Schedules a single tick; repetition comes from each tick arming the next. A delay of 2 with
    // a rate of 0.5 schedules 2 once, then 0.5 from within every tick.
    static void Arm(const std::shared_ptr<Invocation>& self, double delay) {
        std::weak_ptr<Invocation> weak = self;
        self->timer = Engine::Current().Schedule(delay, rx::TimeKind::Scaled, [weak] {
            // The locked pointer keeps the record alive through the call, even if the action
            // cancels it and the list lets go of it.
            auto invocation = weak.lock();
            if (!invocation || invocation->over) return;
            // Re-armed before the call, so the action may cancel its own repetition.
            if (invocation->repeatRate > 0.0)
                Arm(invocation, invocation->repeatRate);
            else
                invocation->over = true;
            auto action = invocation->action;
            action();
        });
    }
    void Cancel() {
        // Set besides disposing the timer, so a tick that still arrives returns early and a
        // finished record can be told from a pending one.
        over = true;
        timer.Dispose();
    }
};

MonoBehaviour::MonoBehaviour() {
    _wantsUpdates = true;
}

MonoBehaviour::~MonoBehaviour() {
    CancelInvoke();
}

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    // Only the game object's state is tested, not whether this behaviour is enabled. A refusal
    // returns an empty handle.
    if (!gameObject() || !detail::Lifecycle::CanLive(*gameObject())) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                        "' is inactive!");
        return {};
    }
    return Engine::Current().Coroutines().Start(std::move(routine), this);
}

void MonoBehaviour::StopCoroutine(const CoroutineHandle& handle) {
    // TryCurrent makes stopping a no-op when there is no engine, as can happen during teardown.
    if (Engine* engine = Engine::TryCurrent()) engine->Coroutines().Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() {
    if (Engine* engine = Engine::TryCurrent()) engine->Coroutines().StopAll(this);
}

void MonoBehaviour::Invoke(std::function<void()> action, double delaySeconds) {
    ScheduleInvoke(std::move(action), delaySeconds, 0.0);
}

void MonoBehaviour::InvokeRepeating(std::function<void()> action, double delaySeconds, double repeatRate) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(repeatRate > 0.0)) {
        Debug::LogError("InvokeRepeating: the repeat rate must be greater than zero");
        return;
    }
    ScheduleInvoke(std::move(action), delaySeconds, repeatRate);
}

void MonoBehaviour::ScheduleInvoke(std::function<void()> action, double delaySeconds, double repeatRate) {
    if (!action || !IsAlive() || _destroying) return;
    // A finished one-shot stays listed until the next schedule or CancelInvoke, which is why
    // IsInvoking checks the flag and not just the size.
    std::erase_if(_invokes, [](const auto& i) { return i->over; });
    auto invocation = std::make_shared<Invocation>();
    invocation->action = std::move(action);
    invocation->repeatRate = repeatRate;
    Invocation::Arm(invocation, delaySeconds);
    _invokes.push_back(std::move(invocation));
}

void MonoBehaviour::CancelInvoke() {
    // Moved out first, so the member list is already empty should disposing a timer lead back
    // here.
    auto invokes = std::move(_invokes);
    _invokes.clear();
    for (auto& i : invokes) i->Cancel();
}

bool MonoBehaviour::IsInvoking() const {
    return std::any_of(_invokes.begin(), _invokes.end(), [](const auto& i) { return !i->over; });
}

void MonoBehaviour::RegisterMessage(std::string message, MessageHandler handler) {
    if (handler) _messages.emplace_back(std::move(message), std::move(handler));
}

bool MonoBehaviour::ReceiveMessage(std::string_view message, const std::any& argument) {
    bool handled = false;
    for (std::size_t i = 0; i < _messages.size(); ++i) {
        if (_messages[i].first != message) continue;
        handled = true;
        // Copied, and looped over by index, because a handler may register more messages and so
        // reallocate the vector. The size is read again each round, so a matching handler added
        // meanwhile also runs.
        auto handler = _messages[i].second;
        try {
            handler(argument);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    return handled;
}

}  // namespace engine
