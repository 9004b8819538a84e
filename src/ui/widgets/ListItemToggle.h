#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "rx/Event.h"

// A selectable list row around a toggle. Selecting it works at once, also while the row is
// hidden inside a toggle group (where an inactive toggle would ignore the group): the
// request is remembered and applied, without a transition, once the row is enabled again.
// Only the last request counts.
class ListItemToggle : public engine::MonoBehaviour {
public:
    engine::Toggle* Toggle() const { return _toggle.Get(); }
    void SetToggle(engine::Toggle* toggle) { _toggle = toggle; }

    // The toggle's object is active in the scene and the row has woken.
    bool IsActive() const;
    bool IsSelected() const;
    void SetIsSelected(bool value);
    bool IsInteractable() const;
    // Without the colour fade.
    void SetIsInteractable(bool value);

    // Raised with the row on every change of its toggle.
    const rx::Event<ListItemToggle*>& OnValueChanged() const { return _onValueChanged; }

    // Whether a remembered selection waits to be applied (none, off or on).
    std::optional<bool> RememberedSelection() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    // Rows derived from this one that override it call it first.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static constexpr int REMEMBERED_BIT = 2;
    static constexpr int SELECTED_BIT = 1;

    static engine::Coroutine WaitToggle(engine::Ref<ListItemToggle> row, bool value);
    void ApplyRemembered();

    engine::Ref<engine::Toggle> _toggle;
    engine::CoroutineHandle _waitToggle;
    std::int32_t _flagEnableToggleIsOn = 0;
    bool _isInit = false;
    rx::Event<ListItemToggle*> _onValueChanged;
    // The row's own listener on the toggle, the only one it removes.
    std::optional<engine::UiEvent<bool>::ListenerId> _listener;
    engine::Ref<engine::Toggle> _listenedToggle;
};
