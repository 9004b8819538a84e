#pragma once

#include <stdexcept>

namespace rx {

// The error of `First` on a stream that completed without a value.
class EmptySequenceException : public std::runtime_error {
public:
    EmptySequenceException() : std::runtime_error("Sequence contains no elements.") {}
};

}  // namespace rx
