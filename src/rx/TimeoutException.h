#pragma once

#include <stdexcept>
#include <string>

namespace rx {

// The error of a stream that did not answer in time (`Timeout`). The base of every
// time-out error, so a handler can recognise any of them by this type.
class TimeoutException : public std::runtime_error {
public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
    explicit TimeoutException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace rx
