#pragma once

#include <string>

#include "core/errors/ArgumentException.h"

// An argument outside the range the call accepts. Without a message of its own it carries
// the general one.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName)
        : ArgumentException("Specified argument was out of the range of valid values.", std::move(paramName)) {}
    ArgumentOutOfRangeException(std::string paramName, const std::string& message)
        : ArgumentException(message, std::move(paramName)) {}
};
