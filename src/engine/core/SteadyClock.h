/*
 * Reports the seconds elapsed since its own construction from the monotonic clock, so changes to
 * the system's date never move it.
 */
#pragma once

#include <chrono>

#include "engine/core/IClock.h"

namespace engine {

class SteadyClock final : public IClock {
public:
    SteadyClock() : _origin(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
    }

private:
    std::chrono::steady_clock::time_point _origin;
};

}  // namespace engine
