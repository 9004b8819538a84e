/*
 * Passes each building call on to the shared SequenceCore, which holds the entries. The calls
 * return the sequence itself so that they chain, and do nothing on an empty or killed handle.
 */
#include "engine/tween/Sequence.h"

#include <utility>

#include "engine/tween/SequenceCore.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

SequenceCore* Sequence::Timeline() const {
    // The downcast relies on the constructor taking only a SequenceCore.
    return _core && !_core->killed ? static_cast<SequenceCore*>(_core.get()) : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
    // A tween cannot sit in two timelines, nor in its own.
    if (auto* timeline = Timeline();
        timeline && tween.Core() && !tween.Core()->nested && tween.Core() != _core)
        timeline->Append(tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* timeline = Timeline();
        timeline && tween.Core() && !tween.Core()->nested && tween.Core() != _core)
        timeline->Join(tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A negative pause counts as 0. A tween joined next starts together with the pause, not after
    // it.
    if (auto* timeline = Timeline()) timeline->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* timeline = Timeline()) timeline->AppendCallback(std::move(callback));
    return *this;
}

}  // namespace engine
