/*
 * Polls the keyboard on each update and turns a matching key into an answer followed by the
 * closing animation.
 */
#include "ui/dialogs/MessageBoxYN.h"

#include "core/audio/InterfaceSound.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/WhileAlive.h"
#include "ui/windows/WindowsService.h"

void MessageBoxYN::Awake() {
    _instance = this;
    MessageBoxBase::Awake();
}

void MessageBoxYN::Shown() {
    InterfaceSound::Play(WINDOW_SOUND);
}

void MessageBoxYN::Update() {
    using engine::Input;
    using engine::KeyCode;
    const engine::AliveGuard alive(this);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        WindowsService::Instance().SkipNextEscapeKeyDown = true;
        if (IsNoButtonActive())
            OnClickNo();
        else
            OnClickYes();
    } else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        OnClickYes();
    } else {
        return;
    }
    // The close comes after the answer, because the answer is what hooks the closed event; answer
    // handlers may destroy the box, hence the guard.
    if (alive && Animator()) Animator()->CloseHandle();
}
