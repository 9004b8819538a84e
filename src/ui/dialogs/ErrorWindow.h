#pragma once

#include <exception>
#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/UiEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The fatal error dialog: any failure becomes one localized sentence chosen by the
// failure's type (derived types included); OK sends the game back to scene 0 behind the
// loading screen. Made from its resource on first use and kept across scene loads.
class ErrorWindow : public engine::MonoBehaviour {
public:
    static constexpr const char* PREFAB_NAME = "ERROR WINDOW";
    static constexpr const char* NORMAL_CLOSE_MESSAGE = "wamp.close.normal";

    static ErrorWindow* Instance();

    // The text the window shows for a failure.
    static std::string ErrorText(const std::exception_ptr& exception);

    // Shows the failure; a further one before OK replaces the text, and the OK button still
    // carries one OK action. Once OK was pressed the game is on its way back to scene 0:
    // later failures are only logged.
    void SubscribeHandle(const std::exception_ptr& exception);
    // Hides the window, shows the loading screen and, once it is up, loads scene 0 (at
    // once without a loading screen). A second press before that load does nothing.
    void OkButtonPressedHandle();

    void Visit(engine::Visitor& visitor) override;

private:
    static inline engine::Ref<ErrorWindow> _instance;

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _textField;
    std::optional<engine::UiEvent<>::ListenerId> _okAction;
    bool _reloadPending = false;
};
