#pragma once

#include <memory>

#include "engine/core/Singletons.h"

namespace engine {

// A lazy process-wide service reached through Instance(): created on first use, gone at
// the next Singletons::ResetAll (and created afresh on the next use). Main thread only.
//
//     class ShopService : public engine::Singleton<ShopService> { ... };
//     ShopService::Instance().Buy(...);
//
// A service with a non-public constructor befriends Singleton<Self>.
template <class T>
class Singleton {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot) {
            slot.reset(new T());
            Singletons::RegisterReset([] { Slot().reset(); });
        }
        return *slot;
    }
    static bool HasInstance() { return static_cast<bool>(Slot()); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace engine
