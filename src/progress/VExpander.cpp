/*
 * Folds a container open and closed behind a toggle. The toggle holds the open state: SetExpand
 * only writes to it, and its change listener runs ValueChange, which turns the arrow and starts
 * StepChildren, and then raises the event. At most one stepping run is held at a time, in
 * _animation. Setting the list count to zero closes the block and disables its toggle.
 */
#include "progress/VExpander.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Vector3.h"
#include "rx/Rx.h"
#include "ui/widgets/EngineHelper.h"

void VExpander::Awake() {
    if (!_toggle) return;
    const auto listener =
        _toggle->onValueChanged().AddListener(engine::WhileAlive(this, [](VExpander& me, bool isOn) {
            // Switching objects on or off can run other code that destroys this block, so the
            // guard is asked before the event member is touched.
            const engine::AliveGuard alive(me);
            me.ValueChange(isOn, false);
            if (alive) me._onValueChanged.Raise(&me);
        }));
    engine::Ref<engine::Toggle> toggle(_toggle.Get());
    // Captures the toggle and the listener instead of this block, and checks the toggle because it
    // may be gone first.
    _toggleChanges = rx::Disposable::Create([toggle, listener] {
        if (toggle) toggle->onValueChanged().RemoveListener(listener);
    });
    const bool isOn = _toggle->isOn();
    ValueChange(isOn, true);
    if (_container)
        for (int i = 0; i < _container->childCount(); ++i)
            _container->GetChild(i)->gameObject()->SetActive(isOn);
    if (_listCount == 0) {
        SetExpand(false);
        // Forced, because a toggle that is already disabled would otherwise cause an early return
        // and leave the arrow in its old colour.
        ApplyInteractable(false, true);
    }
}

void VExpander::OnDestroy() {
    _animation.Dispose();
    _toggleChanges.Dispose();
}

bool VExpander::Expand() const {
    return _toggle && _toggle->isOn();
}

void VExpander::SetExpand(bool value) {
    if (_toggle) _toggle->SetIsOn(value);
}

bool VExpander::Interactable() const {
    return _toggle && _toggle->interactable();
}

void VExpander::SetInteractable(bool value) {
    ApplyInteractable(value, false);
}

void VExpander::SetListCount(int value) {
    if (value == _listCount) return;
    // Stored before SetExpand, so ValueChange sees the new zero and hides the container at once
    // instead of stepping.
    _listCount = value;
    if (value == 0) {
        SetExpand(false);
        ApplyInteractable(false, false);
    } else {
        ApplyInteractable(true, false);
    }
}

void VExpander::SetName(const std::string& value) {
    if (_name) _name->SetText(value);
}

void VExpander::ApplyInteractable(bool value, bool force) {
    if (!_toggle || (_toggle->interactable() == value && !force)) return;
    EngineHelper::ImmediatelyChangeInteractable(_toggle.Get(), value);
    if (_arrow) _arrow->SetColor(value ? engine::Color::white : DISABLED_ARROW_COLOR);
}

void VExpander::ValueChange(bool isOn, bool immediately) {
    // The turn is relative: an open and a close cancel out, while two calls with the same isOn
    // would add up to 180 degrees.
    if (_arrow) _arrow->transform()->Rotate(engine::Vector3::forward, isOn ? 90.0f : -90.0f);
    // Stops a run still in progress, so opening and closing steps do not mix.
    _animation.Dispose();
    if (!_container) return;
    if (immediately) {
        _container->gameObject()->SetActive(isOn);
        return;
    }
    if (isOn) {
        _container->gameObject()->SetActive(true);
        StepChildren(true);
    } else if (_listCount == 0) {
        _container->gameObject()->SetActive(false);
    } else {
        StepChildren(false);
    }
}

void VExpander::StepChildren(bool show) {
    if (_listCount <= 0) return;
    auto next = std::make_shared<int>(0);
    // With a list count of three, ticks at about 8, 16 and 24 ms switch children 0, 1 and 2, and
    // the third ends the run. The count is read again on each tick, and an index past the last
    // child is skipped.
    _animation = rx::Interval(DELAY_EXPAND_EACH_ELEMENT_MS / 1000.0, rx::TimeKind::Unscaled)
                     .Subscribe(engine::WhileAlive(this, [next, show](VExpander& me, std::int64_t) {
                         if (!me._container) return;
                         engine::Transform& container = *me._container;
                         const int index = (*next)++;
                         if (index < container.childCount())
                             container.GetChild(index)->gameObject()->SetActive(show);
                         if (*next < me._listCount) return;
                         // The container goes off only after the last step; earlier, it would hide
                         // the children before they fold one by one.
                         if (!show) container.gameObject()->SetActive(false);
                         me._animation.Dispose();
                     }));
}

void VExpander::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_container", _container);
    visitor.Reference("_name", _name);
    visitor.Reference("_arrow", _arrow);
    visitor.Reference("_toggle", _toggle);
    visitor.Field("_listCount", _listCount);
}
