#pragma once

#include <stdexcept>

namespace engine {

// Thrown when code reaches through a handle whose object is gone (or was never set):
// a checked failure instead of a dangling pointer.
class MissingReferenceException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace engine
