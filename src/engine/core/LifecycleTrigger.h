#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

namespace engine {

class GameObject;

// Lets code that is not one of an object's components watch the object being enabled,
// disabled or destroyed: a window manager closing a window when it is switched off, a
// caller waiting for a dialog to go away. Added to the object on first use; a copy of the
// object gets its own trigger without watchers.
class LifecycleTrigger final : public Component {
public:
    LifecycleTrigger();

    // The object's trigger, added when it has none yet (on an object being or already
    // destroyed it is born destroyed and has reported the destruction).
    static LifecycleTrigger& Of(GameObject& gameObject);

    // Each time the object becomes, or stops being, active in the hierarchy (a destroyed
    // object that was active is disabled first).
    rx::Observable<rx::Unit> OnEnableAsObservable() const;
    rx::Observable<rx::Unit> OnDisableAsObservable() const;
    // One value, then completion, when the object is destroyed, also when it was never
    // active. Subscribing after the destruction gets both at once.
    rx::Observable<rx::Unit> OnDestroyAsObservable() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Destruction {
        rx::Event<> raised;
        bool done = false;
    };

    void AnnounceDestruction();

    rx::Event<> _enabled;
    rx::Event<> _disabled;
    std::shared_ptr<Destruction> _destruction;
    bool _watchingDestruction = false;
};

}  // namespace engine
