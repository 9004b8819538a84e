#pragma once

#include "engine/core/Ref.h"
#include "ui/dialogs/MessageBoxBase.h"

// The second message box of a scene, for the server's refusals to start a map or guild-boss
// battle: the same answer contract, without sound and without keys.
class ProfileAlternativesMessage : public MessageBoxBase {
public:
    static ProfileAlternativesMessage* Instance() { return _instance.Get(); }

protected:
    void Awake() override;

private:
    static inline engine::Ref<ProfileAlternativesMessage> _instance;
};
