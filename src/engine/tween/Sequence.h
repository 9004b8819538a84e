#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceCore;

// A handle to a tween timeline: children appended one after another, joined to run
// with the last appended one, pauses and callbacks. A tween given to a sequence is
// driven by it from then on (its own handle may still kill it).
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core);

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

private:
    SequenceCore* Timeline() const;
};

}  // namespace engine
