#pragma once

#include <string>

#include "rx/TimeoutException.h"

namespace Wamp {

// A request got no answer within the time-out although the connection showed signs of
// life (a ping or the connect) within it: the server did not answer.
class ServerTimeoutException : public rx::TimeoutException {
public:
    explicit ServerTimeoutException(const std::string& message) : rx::TimeoutException(message) {}
};

}  // namespace Wamp
