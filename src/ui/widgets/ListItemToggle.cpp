/*
 * Wraps a toggle as a list row and decides whether a selection can be made now or must wait.
 * SetIsSelected acts directly or stores the request in a small bit field; ApplyRemembered, called
 * there and from OnEnable, hands a stored request to a coroutine that calls SetIsSelected again
 * once the row is active. Changes of the toggle are passed on as the row's own event.
 */
#include "ui/widgets/ListItemToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/core/WhileAlive.h"
#include "ui/widgets/EngineHelper.h"

bool ListItemToggle::IsActive() const {
    return _toggle && _toggle->gameObject()->activeInHierarchy() && _isInit;
}

bool ListItemToggle::IsSelected() const {
    return _toggle && _toggle->isOn();
}

void ListItemToggle::SetIsSelected(bool value) {
    engine::Toggle* toggle = _toggle.Get();
    if (!toggle) return;
    if (!toggle->group() || IsActive()) {
        EngineHelper::ImmediatelyChangeIsOn(toggle, value);
        return;
    }
    // True is stored as 3 and false as 2, which keeps a waiting "off" distinct from 0, no request.
    _flagEnableToggleIsOn = REMEMBERED_BIT | (value ? SELECTED_BIT : 0);
    ApplyRemembered();
}

bool ListItemToggle::IsInteractable() const {
    return _toggle && _toggle->IsInteractable();
}

void ListItemToggle::SetIsInteractable(bool value) {
    EngineHelper::ImmediatelyChangeInteractable(_toggle.Get(), value);
}

std::optional<bool> ListItemToggle::RememberedSelection() const {
    if ((_flagEnableToggleIsOn & REMEMBERED_BIT) == 0) return std::nullopt;
    return (_flagEnableToggleIsOn & SELECTED_BIT) != 0;
}

void ListItemToggle::ApplyRemembered() {
    // A routine can only run on a row that is itself live; until then the request waits.
    if ((_flagEnableToggleIsOn & REMEMBERED_BIT) == 0 || !IsActive() || !isActiveAndEnabled()) return;
    if (_waitToggle.IsRunning()) StopCoroutine(_waitToggle);
    const bool value = (_flagEnableToggleIsOn & SELECTED_BIT) != 0;
    _flagEnableToggleIsOn = 0;
    _waitToggle = engine::CoroutineHandle();
    _waitToggle = StartCoroutine(WaitToggle(engine::Ref<ListItemToggle>(this), value));
}

engine::Coroutine ListItemToggle::WaitToggle(engine::Ref<ListItemToggle> row, bool value) {
    while (row && !row->IsActive()) co_await engine::WaitForNextFrame{};
    if (!row) co_return;
    // Dropped before the selection, because a listener may request another one and ApplyRemembered
    // would then stop the routine it is being called from.
    row->_waitToggle = engine::CoroutineHandle();
    // The row is active here, so this call takes the direct path and does not store the request
    // again.
    row->SetIsSelected(value);
}

void ListItemToggle::Awake() {
    _isInit = true;
    if (engine::Toggle* toggle = _toggle.Get()) {
        // Kept separately because SetToggle may replace _toggle later, and the listener must be
        // removed from the toggle it was added to.
        _listenedToggle = toggle;
        // The new value is not passed on: handlers read it from the row.
        _listener = toggle->onValueChanged().AddListener(
            engine::WhileAlive(this, [](ListItemToggle& me, bool) { me._onValueChanged.Raise(&me); }));
    }
}

void ListItemToggle::OnEnable() {
    ApplyRemembered();
}

void ListItemToggle::OnDestroy() {
    // Other listeners of the toggle (the list's, the scene's) stay.
    if (_listener && _listenedToggle) _listenedToggle->onValueChanged().RemoveListener(*_listener);
    _listener.reset();
}

void ListItemToggle::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_toggle", _toggle);
    visitor.Field("_flagEnableToggleIsOn", _flagEnableToggleIsOn);
}
