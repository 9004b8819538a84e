#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// An answer that does not convert into its record, or a batch answer whose entries do not
// match its commands.
class ParseException : public std::runtime_error {
public:
    ParseException() : std::runtime_error("The answer could not be converted.") {}
    explicit ParseException(const std::string& message) : std::runtime_error(message) {}
    ParseException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), _inner(std::move(inner)) {}

    // The failure that caused this one, if any.
    const std::exception_ptr& InnerException() const { return _inner; }

private:
    std::exception_ptr _inner;
};
