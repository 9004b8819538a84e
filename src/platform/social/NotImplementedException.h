#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// An operation a platform service offers but this build does not provide.
class NotImplementedException : public std::logic_error {
public:
    explicit NotImplementedException(const std::string& operation)
        : std::logic_error("The method or operation is not implemented: " + operation) {}
};

}  // namespace platform
