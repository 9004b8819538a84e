#pragma once

#include <stdexcept>
#include <string>

namespace Wamp {

// The server refused or ended the WAMP session (ABORT), with the server's message.
class WampAbortException : public std::runtime_error {
public:
    explicit WampAbortException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Wamp
