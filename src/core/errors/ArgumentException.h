#pragma once

#include <stdexcept>
#include <string>

// A caller passed an argument the operation cannot work with; names the parameter when
// one is to blame.
class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : std::invalid_argument(message), _paramName(std::move(paramName)) {}

    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};
