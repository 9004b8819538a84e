#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Makes its active toggles exclusive: at most one is on, and, unless switching off is
// allowed, one always is (the first registered when none is).
class ToggleGroup : public MonoBehaviour {
public:
    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Turns every toggle off, whatever `allowSwitchOff` says.
    void SetAllTogglesOff(bool sendCallback = true);
    // One toggle on (unless switching off is allowed) and never more than one.
    void EnsureValidState();

    const std::vector<Ref<Toggle>>& toggles() const { return _toggles; }

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override { EnsureValidState(); }
    void Start() override { EnsureValidState(); }

private:
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
