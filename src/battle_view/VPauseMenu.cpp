/*
 * Turns the three buttons into events for the battle. Back raises its event at once and then
 * closes, restart waits until the closing animation has ended, and leaving first asks in the
 * shared message box. The two waiting paths each keep one subscription, dropped when it fires or
 * when the menu is destroyed. Listeners may destroy the menu, so code that runs after an event
 * checks that it is still alive.
 */
#include "battle_view/VPauseMenu.h"

#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/dialogs/InBattleSplash.h"
#include "ui/dialogs/MessageBoxYN.h"

void VPauseMenu::Awake() {
    _animator = gameObject()->GetComponent<VWindowAnimation>();
}

void VPauseMenu::OnEnable() {
    // Held back, not dropped: back gives each step exactly the hooks it had.
    for (InBattleSplash* step : engine::Object::FindObjectsOfType<InBattleSplash>()) step->HoldBackPointerDown();
}

void VPauseMenu::OnDestroy() {
    _restartOnClosed.Dispose();
    _exitAnswer.Dispose();
}

void VPauseMenu::SetIsExitVisible(bool value) {
    if (_exitButton) _exitButton->gameObject()->SetActive(value);
}

void VPauseMenu::SetIsRestartVisible(bool value) {
    if (_restartButton) _restartButton->gameObject()->SetActive(value);
}

// Reads the button's own flag, so the answer does not depend on whether the menu around it is
// shown.
bool VPauseMenu::IsExitVisible() const {
    return _exitButton && _exitButton->gameObject()->activeSelf();
}

bool VPauseMenu::IsRestartVisible() const {
    return _restartButton && _restartButton->gameObject()->activeSelf();
}

void VPauseMenu::Close() {
    if (_animator) _animator->CloseHandle();
}

void VPauseMenu::OnClickBack() {
    const engine::AliveGuard alive(this);
    _actionClickBack.Raise();
    // Held as references, not bare pointers, because giving one step its hooks back may destroy
    // another; the loop below skips those that are gone.
    std::vector<engine::Ref<InBattleSplash>> steps;
    for (InBattleSplash* step : engine::Object::FindObjectsOfType<InBattleSplash>()) steps.emplace_back(step);
    for (const auto& step : steps)
        if (step) step->GiveBackPointerDown();
    if (alive) Close();
}

void VPauseMenu::OnClickRestart() {
    // One pending restart, however often the button is pressed before the menu has closed.
    const bool pending = !_restartOnClosed.IsEmpty() && !_restartOnClosed.IsDisposed();
    if (pending || !_animator) {
        Close();
        return;
    }
    // Subscribed before Close, so that even a close that ends at once is caught.
    _restartOnClosed = _animator->OnClosed().Add(engine::WhileAlive(this, [](VPauseMenu& me) {
        // Disposed first to fire just once; the event comes last because its listener may destroy
        // the menu.
        me._restartOnClosed.Dispose();
        me._actionClickRestart.Raise();
    }));
    Close();
}

void VPauseMenu::OnClickExit() {
    MessageBoxYN* box = MessageBoxYN::Instance();
    if (!box) {
        engine::Debug::LogError("[VPauseMenu] No message box to confirm leaving the battle");
        return;
    }
    // Pressing leave again replaces the earlier wait, so one answer is not handled twice.
    _exitAnswer.Dispose();
    _exitAnswer = box->OnClick().Add(engine::WhileAlive(this, [](VPauseMenu& me, bool yes) {
        const engine::AliveGuard alive(me);
        // The box is shared: a subscription left in place would take the answer to some later
        // question as consent to leave.
        me._exitAnswer.Dispose();
        if (yes) me._actionClickExit.Raise();
        // Both answers close the menu, unless the exit listener has already destroyed it.
        if (alive) me.Close();
    }));
    box->Setup(LocalizationService::Instance().GetValue(LEAVE_CONFIRMATION), BUTTON_AGREE, BUTTON_CANCEL);
}

void VPauseMenu::Visit(engine::Visitor& visitor) {
    IPauseMenu::Visit(visitor);
    visitor.Reference("_restartButton", _restartButton);
    visitor.Reference("_exitButton", _exitButton);
}
