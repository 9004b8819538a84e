#pragma once

#include <string>

#include "core/errors/ArgumentException.h"

// A null (absent) argument where a value is required.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};
