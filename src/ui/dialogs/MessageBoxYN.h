#pragma once

#include "engine/core/Ref.h"
#include "ui/dialogs/MessageBoxBase.h"

// The scene's message box: a sound when it shows, and the keys Escape (no, or OK on a
// one-button box; the window below does not also take it), Return and keypad Enter (yes).
class MessageBoxYN : public MessageBoxBase {
public:
    static constexpr const char* WINDOW_SOUND = "KestromAudio / Window";

    static MessageBoxYN* Instance() { return _instance.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void Shown() override;

private:
    static inline engine::Ref<MessageBoxYN> _instance;
};
