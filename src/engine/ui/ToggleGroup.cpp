#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/Visitor.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end())
        _toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [&toggle](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // A copy: turning one off runs callbacks that may change the group.
    const auto toggles = _toggles;
    for (const Ref<Toggle>& other : toggles) {
        if (!other || other.Get() == &toggle) continue;
        if (sendCallback)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> active;
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->isOn()) active.push_back(t.Get());
    return active;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    const auto active = ActiveToggles();
    return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = _allowSwitchOff;
    _allowSwitchOff = true;
    const auto toggles = _toggles;
    for (const Ref<Toggle>& t : toggles) {
        if (!t) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    _allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(_toggles, [](const Ref<Toggle>& t) { return !t; });
    if (!_allowSwitchOff && !AnyTogglesOn() && !_toggles.empty()) {
        Toggle* first = _toggles.front().Get();
        first->SetIsOn(true);
        NotifyToggleOn(*first);
    }
    const auto active = ActiveToggles();
    if (active.size() > 1) {
        Toggle* keep = active.front();
        for (Toggle* t : active)
            if (t != keep) t->SetIsOn(false);
    }
}

void ToggleGroup::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("allowSwitchOff", _allowSwitchOff);
}

}  // namespace engine
