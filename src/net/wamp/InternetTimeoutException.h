#pragma once

#include <string>

#include "rx/TimeoutException.h"

namespace Wamp {

// A request got no answer within the time-out, and nothing (no ping, no connect) came
// from the server within the time-out either: the connection itself is silent.
class InternetTimeoutException : public rx::TimeoutException {
public:
    explicit InternetTimeoutException(const std::string& message) : rx::TimeoutException(message) {}
};

}  // namespace Wamp
