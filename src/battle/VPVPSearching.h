#pragma once

#include "core/time/TimeSpan.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The random arena search's view: the seconds waited (0 to 59, again from 0 after each full
// minute), first written a second after the view is made, and the effect of a found
// opponent. The wait is measured on the engine's real-time clock.
class VPVPSearching : public engine::MonoBehaviour {
public:
    static constexpr float LABEL_PERIOD = 1.0f;

    void ShowFxFindOpponent();
    void Configure(engine::Text* timeLabel, engine::GameObject* fireFx);
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Text> _timeLabel;
    engine::Ref<engine::GameObject> _fireFx;
    float _elapsed = 0.0f;
    TimeSpan _startTime;
    double _startRealtime = 0.0;
};
