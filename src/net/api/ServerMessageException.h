#pragma once

#include "net/api/SubclassDescription.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

// An answer with code 2: the request failed for a reason the player is told, in the
// localizable texts of `UserMessageForLocalize`.
class ServerMessageException : public std::runtime_error {
public:
    ServerMessageException() : std::runtime_error("The server refused the request.") {}
    explicit ServerMessageException(const std::string& message) : std::runtime_error(message) {}
    ServerMessageException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), _inner(std::move(inner)) {}
    ServerMessageException(const std::string& errorMessage,
                           std::vector<SubclassDescription> userMessageForLocalize)
        : std::runtime_error(errorMessage), UserMessageForLocalize(std::move(userMessageForLocalize)) {}

    const std::exception_ptr& InnerException() const { return _inner; }

    std::vector<SubclassDescription> UserMessageForLocalize;

private:
    std::exception_ptr _inner;
};
