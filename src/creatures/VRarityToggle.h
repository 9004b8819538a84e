#pragma once

#include <string>

#include "creatures/ERarity.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "rx/Event.h"

// One toggle of the inventory window's rarity filter.
class VRarityToggle : public engine::MonoBehaviour {
public:
    // The rarity name of the toggle's value; empty outside the table.
    std::string Rarity() const { return RarityName(_rarity); }
    bool IsSelected() const { return _toggle && _toggle->isOn(); }
    engine::Toggle* Toggle() const { return _toggle.Get(); }

    // Bound to the toggle's change in the content.
    void OnToggleValueChangedHandle();
    // Raised with this toggle on each change; cleared when the toggle goes.
    const rx::Event<VRarityToggle*>& OnToggleChanged() const { return _onToggleChanged; }

    void Configure(engine::Toggle* toggle, ERarity rarity);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::Toggle> _toggle;
    ERarity _rarity = ERarity::Common;
    rx::Event<VRarityToggle*> _onToggleChanged;
};
