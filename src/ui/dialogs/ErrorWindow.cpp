/*
 * Shows a failure as text and restarts from scene 0 when OK is pressed. SubscribeHandle logs the
 * failure, picks its text through ErrorText and attaches the OK action; OkButtonPressedHandle then
 * raises _reloadPending, hides the window and waits for the loading screen. From that press until
 * just before the load, _reloadPending keeps the window from being shown again and a second press
 * from starting another load.
 */
#include "ui/dialogs/ErrorWindow.h"

#include <memory>
#include <typeinfo>

#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "net/api/ParseException.h"
#include "net/api/ServerErrorException.h"
#include "net/api/ServerMessageException.h"
#include "rx/TimeoutException.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/PersistentView.h"

namespace {

constexpr const char* SERVER_MSG = "errorwin_server_msg";
constexpr const char* PARSE_MSG = "errorwin_parse_msg";
constexpr const char* TIMEOUT_MSG = "errorwin_timeout_msg";
constexpr const char* SERVER_CLOSE_NORMAL_MSG = "errorwin_server_close_normal_msg";
constexpr const char* DEFAULT_MSG = "errorwin_default_msg";

}  // namespace

ErrorWindow* ErrorWindow::Instance() {
    return FindOrCreatePersistentView(_instance, PREFAB_NAME);
}

void ErrorWindow::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_button", _button);
    visitor.Reference("_textField", _textField);
}

std::string ErrorWindow::ErrorText(const std::exception_ptr& exception) {
    const LocalizationService& localization = LocalizationService::Instance();
    if (!exception) return localization.GetValue(DEFAULT_MSG);
    // By type, most specific first: a catch takes derived types too.
    try {
        std::rethrow_exception(exception);
    } catch (const ServerMessageException& error) {
        return engine::ShortTypeName(typeid(error)) + ": " + localization.GetDescriptions(error.UserMessageForLocalize);
    } catch (const ServerErrorException&) {
        return localization.GetValue(SERVER_MSG);
    } catch (const ParseException&) {
        return localization.GetValue(PARSE_MSG);
    } catch (const rx::TimeoutException&) {
        return localization.GetValue(TIMEOUT_MSG);
    } catch (const std::exception& error) {
        // Wrapping what() in a string_view compares the characters; two plain const char pointers
        // would compare addresses.
        if (std::string_view(error.what()) == NORMAL_CLOSE_MESSAGE) return localization.GetValue(SERVER_CLOSE_NORMAL_MSG);
        return localization.GetValue(DEFAULT_MSG);
    } catch (...) {
        return localization.GetValue(DEFAULT_MSG);
    }
}

void ErrorWindow::SubscribeHandle(const std::exception_ptr& exception) {
    if (exception)
        engine::Debug::LogException(exception);
    else
        engine::Debug::LogError("ErrorWindow: a failure without an exception");
    if (_reloadPending) return;
    const std::string text = ErrorText(exception);
    if (_textField) _textField->SetText(text);
    // A set _okAction means the listener is already attached, so three failures in a row before OK
    // still leave one listener on the button.
    if (_button && !_okAction) {
        _okAction =
            _button->onClick().AddListener(engine::WhileAlive(this, &ErrorWindow::OkButtonPressedHandle));
    }
    gameObject()->SetActive(true);
}

void ErrorWindow::OkButtonPressedHandle() {
    // Clearing the id goes together with removing the listeners: if it stayed set, the next
    // failure would show a button without an action.
    if (_button) _button->onClick().RemoveAllListeners();
    _okAction.reset();
    if (_reloadPending) return;
    _reloadPending = true;
    gameObject()->SetActive(false);

    // The value and the completion of the fade can both call load. The first call sets this flag
    // and loads, the second finds it true and returns. The flag is shared by the callbacks rather
    // than kept in the window, so the reload still runs if the window is destroyed meanwhile.
    auto loaded = std::make_shared<bool>(false);
    const auto settle = engine::WhileAlive(this, [](ErrorWindow& me) { me._reloadPending = false; });
    const auto load = [settle, loaded] {
        if (*loaded) return;
        *loaded = true;
        // _reloadPending is cleared before LoadScene, so a failure during the load can open the
        // window again.
        settle();
        engine::SceneManager::LoadScene(0);
    };
    VLoadingScreen* screen = VLoadingScreen::Instance();
    if (!screen) {
        load();
        return;
    }
    // The fade's value, or its end without one (a later show or hide took over): the
    // reload happens either way.
    screen->SetVisible(true).Subscribe([load](rx::Unit) { load(); }, [load](std::exception_ptr) { load(); },
                                       [load] { load(); });
}
