#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// A failure wrapping the one that caused it, as the start-up's world-configuration steps
// report them.
class WorldConfigException : public std::runtime_error {
public:
    explicit WorldConfigException(const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), _inner(std::move(inner)) {}

    const std::exception_ptr& InnerException() const { return _inner; }

private:
    std::exception_ptr _inner;
};

// What the start-up's log lines and status lines say of a failure.
struct ExceptionInfo {
    std::string TypeName;   // without namespace, as "ConnectionTimeoutException"
    std::string Message;
    std::exception_ptr Inner;

    static ExceptionInfo Of(const std::exception_ptr& error);

    // "{0}: {1}=>{2}\n{3}" with an inner failure, else "{0}\n{1}"; the stack trace, which
    // C++ does not keep, is left empty.
    std::string LogLine() const;
};
