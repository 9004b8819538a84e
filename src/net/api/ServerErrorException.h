#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// An answer whose code is neither success (0) nor a message for the player (2).
class ServerErrorException : public std::runtime_error {
public:
    ServerErrorException() : std::runtime_error("The server reported an error.") {}
    explicit ServerErrorException(const std::string& message) : std::runtime_error(message) {}
    ServerErrorException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), _inner(std::move(inner)) {}

    const std::exception_ptr& InnerException() const { return _inner; }

private:
    std::exception_ptr _inner;
};
