/*
 * Shows how long a search has lasted and plays the effect of a found opponent. Awake notes the
 * starting clock reading, and Update rewrites the label from it about once a second. The frame
 * counter only decides when to write; the number comes from the clock, so uneven frames add no
 * error.
 */
#include "battle/VPVPSearching.h"

#include <string>

#include "core/audio/AudioService.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "ui/time/TimeHelper.h"

void VPVPSearching::Configure(engine::Text* timeLabel, engine::GameObject* fireFx) {
    _timeLabel = timeLabel;
    _fireFx = fireFx;
}

void VPVPSearching::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_timeLabel", _timeLabel);
    visitor.Reference("_fireFx", _fireFx);
}

void VPVPSearching::Awake() {
    _startTime = TimeHelper::UnixUtcNow();
    _startRealtime = engine::Time::realtimeSinceStartupAsDouble();
}

void VPVPSearching::Update() {
    _elapsed += engine::Time::unscaledDeltaTime();
    if (_elapsed < LABEL_PERIOD) return;
    // Subtracting keeps the remainder, where zeroing would drift: 0.75 + 0.5 gives 1.25, and 0.25
    // carries over.
    _elapsed -= LABEL_PERIOD;
    // The same span as "now minus the start" on a device, and it follows a test's clock.
    const TimeSpan waited = TimeSpan::FromSeconds(engine::Time::realtimeSinceStartupAsDouble() - _startRealtime);
    if (_timeLabel) _timeLabel->SetText(std::to_string(waited.Seconds()));
}

void VPVPSearching::ShowFxFindOpponent() {
    if (_fireFx) _fireFx->SetActive(true);
    if (AudioService* audio = AudioService::Instance()) audio->PlaySound(audio->PvpSearchWolves.Get());
}
