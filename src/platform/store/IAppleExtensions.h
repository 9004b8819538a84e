#pragma once

#include <functional>

namespace platform {

// What only the Apple stores offer: restoring earlier transactions.
class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    virtual void RestoreTransactions(std::function<void(bool success)> callback) = 0;
};

}  // namespace platform
