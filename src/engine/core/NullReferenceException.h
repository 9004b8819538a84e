#pragma once

#include <stdexcept>

namespace engine {

// Thrown when an operation needs something that has not been set up yet.
class NullReferenceException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace engine
