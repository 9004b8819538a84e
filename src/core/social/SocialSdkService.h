#pragma once

#include <string>

#include "core/sdk/IBaseExtension.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// Stands for the social-network SDK, which this game does not use: it is always
// initialised and does nothing else.
class SocialSdkService : public engine::MonoBehaviour, public Extensions::IBaseExtension {
public:
    static SocialSdkService& Instance();

    std::string Name() const override { return _name; }
    bool IsInitialized() const override { return true; }
    rx::Observable<rx::Unit> Initialize() override { return rx::Observable<rx::Unit>::Return(rx::Unit{}); }

private:
    std::string _name;

    static inline engine::Ref<SocialSdkService> _instance;
};
