#pragma once

#include <stdexcept>
#include <string>

namespace rx {

// An object was used (disposed) again after it had been disposed: the protocol session and
// transport, the list binder. Below every layer that throws it, as the time-out base is.
class ObjectDisposedException : public std::logic_error {
public:
    explicit ObjectDisposedException(const std::string& objectName)
        : std::logic_error("Cannot access a disposed object: " + objectName), _objectName(objectName) {}
    // With a message of its own that says what was disposed.
    ObjectDisposedException(const std::string& objectName, const std::string& message)
        : std::logic_error(message + " Object name: '" + objectName + "'."), _objectName(objectName) {}
    const std::string& ObjectName() const { return _objectName; }

private:
    std::string _objectName;
};

}  // namespace rx
