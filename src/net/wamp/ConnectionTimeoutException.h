#pragma once

#include <string>

#include "rx/TimeoutException.h"

namespace Wamp {

// The WebSocket connection did not open within its time-out.
class ConnectionTimeoutException : public rx::TimeoutException {
public:
    explicit ConnectionTimeoutException(const std::string& message) : rx::TimeoutException(message) {}
};

}  // namespace Wamp
