#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/CompositeDisposable.h"

// Each time it is enabled, enables another component after a delay on the game clock.
class TutorialDelayToEnable : public engine::MonoBehaviour {
public:
    int DelayMillisec() const { return _delayMillisec; }
    void SetDelayMillisec(int value) { _delayMillisec = value; }
    void SetComponentToEnable(engine::Behaviour* component) {
        _componentToEnable = engine::Ref<engine::Behaviour>(component);
    }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    int _delayMillisec = 0;
    engine::Ref<engine::Behaviour> _componentToEnable;
    rx::CompositeDisposable _timers;
};
