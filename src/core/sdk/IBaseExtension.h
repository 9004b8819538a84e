#pragma once

#include <string>

#include "rx/Observable.h"
#include "rx/Unit.h"

namespace Extensions {

// The common face of the wrappers around the phone's SDKs.
class IBaseExtension {
public:
    virtual ~IBaseExtension() = default;
    virtual std::string Name() const = 0;
    virtual bool IsInitialized() const = 0;
    // One unit value once the wrapper is ready.
    virtual rx::Observable<rx::Unit> Initialize() = 0;
};

}  // namespace Extensions
