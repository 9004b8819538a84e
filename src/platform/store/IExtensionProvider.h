#pragma once

#include "platform/store/IAppleExtensions.h"

namespace platform {

// The store's platform-specific extensions.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    virtual IAppleExtensions& GetAppleExtensions() = 0;
};

}  // namespace platform
