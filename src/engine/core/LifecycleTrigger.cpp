/*
 * Turns a component's enable, disable and destruction callbacks into observable streams. Of finds
 * or adds the trigger and ties its destruction to a disposable, while OnEnable and OnDisable
 * simply raise events. The destruction state sits behind a shared pointer, so a stream handed out
 * earlier can still be subscribed to after the trigger itself has been freed.
 */
#include "engine/core/LifecycleTrigger.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "rx/FromEvent.h"

namespace engine {

LifecycleTrigger::LifecycleTrigger() : _destruction(std::make_shared<Destruction>()) {}

LifecycleTrigger& LifecycleTrigger::Of(GameObject& gameObject) {
    auto* trigger = gameObject.GetComponent<LifecycleTrigger>();
    if (!trigger) trigger = gameObject.AddComponent<LifecycleTrigger>();
    // A component's own disposables go with it however it is destroyed, awake or not. A
    // copied trigger starts without this, so it is added at the copy's first use.
    if (!trigger->_watchingDestruction) {
        // The flag keeps repeated calls from adding a second disposable to the same trigger.
        trigger->_watchingDestruction = true;
        trigger->AddDisposable(rx::Disposable::Create([trigger] { trigger->AnnounceDestruction(); }));
    }
    return *trigger;
}

rx::Observable<rx::Unit> LifecycleTrigger::OnEnableAsObservable() const {
    return rx::FromEvent(_enabled);
}

rx::Observable<rx::Unit> LifecycleTrigger::OnDisableAsObservable() const {
    return rx::FromEvent(_disabled);
}

rx::Observable<rx::Unit> LifecycleTrigger::OnDestroyAsObservable() const {
    return rx::Observable<rx::Unit>([destruction = _destruction](const rx::Observer<rx::Unit>& observer) {
        if (destruction->done) {
            observer.OnNext(rx::Unit{});
            observer.OnCompleted();
            return rx::Disposable::Empty();
        }
        return destruction->raised.Add([observer] {
            observer.OnNext(rx::Unit{});
            observer.OnCompleted();
        });
    });
}

void LifecycleTrigger::OnEnable() {
    _enabled.Raise();
}

void LifecycleTrigger::OnDisable() {
    _disabled.Raise();
}

void LifecycleTrigger::AnnounceDestruction() {
    if (_destruction->done) return;
    // Set before raising, so a watcher that subscribes from inside a callback is answered at once
    // instead of being added to an event that is about to be cleared.
    _destruction->done = true;
    try {
        _destruction->raised.Raise();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    // Releases the watchers' closures and what they captured, even while an observable still holds
    // the shared state.
    _destruction->raised.Clear();
}

}  // namespace engine
