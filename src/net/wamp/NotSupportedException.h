#pragma once

#include <stdexcept>
#include <string>

namespace Wamp {

// The server asked for something the client does not do (another authentication method).
class NotSupportedException : public std::runtime_error {
public:
    explicit NotSupportedException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Wamp
