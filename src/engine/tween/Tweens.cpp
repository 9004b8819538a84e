/*
 * Forwards the tween entry points to the single TweenManager, and builds the float tweens and
 * sequences that it then steps each frame.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/SequenceCore.h"

namespace engine {

Tween Tweens::To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                 float duration) {
    return To<float>(std::move(getter), std::move(setter), end, duration, &Tweens::LerpFloat);
}

Sequence Tweens::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    // Adding also stamps the clock reading, so elapsed time counts from here; once marked nested,
    // the core is skipped and dropped by the manager.
    TweenManager::Instance().Add(core);
    return Sequence(core);
}

int Tweens::Kill(const void* targetIdentity, bool complete) {
    return TweenManager::Instance().Kill(targetIdentity, complete);
}

int Tweens::KillAll(bool complete) {
    return TweenManager::Instance().KillAll(complete);
}

int Tweens::PlayingCount() {
    return TweenManager::Instance().PlayingCount();
}

}  // namespace engine
