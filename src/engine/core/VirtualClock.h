#pragma once

#include <stdexcept>

#include "engine/core/IClock.h"

namespace engine {

// Time that moves only when told to.
class VirtualClock final : public IClock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) {
        if (seconds < 0) throw std::invalid_argument("VirtualClock cannot go backwards");
        _now += seconds;
    }

private:
    double _now = 0.0;
};

}  // namespace engine
