#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Singletons.h"

// The base of a data asset that exists once per run: Instance() makes it on first use
// (and again once it has been destroyed) and calls its Init().
//
//     class DamagePalette : public AssetSingleton<DamagePalette> { void Init() override; };
template <class T>
class AssetSingleton : public engine::Object {
public:
    static T* Instance() {
        if (!_instance) {
            auto& owned = Owned();
            if (!owned) engine::Singletons::RegisterReset([] { Owned().reset(); });
            owned.reset(new T());
            _instance = owned.get();
            // Through the base: a derived class may keep its override private.
            static_cast<AssetSingleton&>(*owned).Init();
        }
        return _instance.Get();
    }

protected:
    AssetSingleton() : engine::Object(std::string()) {}
    virtual void Init() {}

private:
    // The made asset lives here; everyone else reaches it through a handle.
    static std::unique_ptr<T>& Owned() {
        static std::unique_ptr<T> owned;
        return owned;
    }
    static inline engine::Ref<T> _instance;
};
