/*
 * Passes each change of a rarity toggle on to listeners with itself as the argument, and drops
 * those listeners on destruction so that none is called afterwards.
 */
#include "creatures/VRarityToggle.h"

#include "engine/core/Visitor.h"

void VRarityToggle::OnToggleValueChangedHandle() {
    _onToggleChanged.Raise(this);
}

void VRarityToggle::OnDestroy() {
    _onToggleChanged.Clear();
}

void VRarityToggle::Configure(engine::Toggle* toggle, ERarity rarity) {
    _toggle = toggle;
    _rarity = rarity;
}

void VRarityToggle::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_toggle", _toggle);
    visitor.Field("_rarity", _rarity);
}
