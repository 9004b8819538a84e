#pragma once

#include "battle/IPauseMenu.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "ui/windows/VWindowAnimation.h"

// The battle's pause window with back, restart and leave. The battle controller opens it,
// chooses the buttons shown and acts on restart and leave. While it is shown, taps on it do
// not complete the in-battle tutorial's steps.
class VPauseMenu : public IPauseMenu {
public:
    static constexpr const char* LEAVE_CONFIRMATION = "leave_battle_confirmation";
    static constexpr const char* BUTTON_AGREE = "button_argee";
    static constexpr const char* BUTTON_CANCEL = "button_cancel";

    const rx::Event<>& ActionClickBack() const { return _actionClickBack; }
    const rx::Event<>& ActionClickRestart() const override { return _actionClickRestart; }
    const rx::Event<>& ActionClickExit() const override { return _actionClickExit; }

    void SetIsExitVisible(bool value) override;
    void SetIsRestartVisible(bool value) override;
    bool IsExitVisible() const;
    bool IsRestartVisible() const;

    void OnClickBack();
    void OnClickRestart();
    void OnClickExit();

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Close();

    engine::Ref<VWindowAnimation> _animator;
    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::Button> _exitButton;
    rx::Disposable _restartOnClosed;
    rx::Disposable _exitAnswer;
    rx::Event<> _actionClickBack;
    rx::Event<> _actionClickRestart;
    rx::Event<> _actionClickExit;
};
