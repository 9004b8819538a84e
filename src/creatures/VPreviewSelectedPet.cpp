/*
 * Shows one team slot: its label, and its creature in a preview placed by the number in the
 * object's name. Setup stores the slot and refreshes. The refresh can also be called alone after a
 * rename, since it works out the position anew each time.
 */
#include "creatures/VPreviewSelectedPet.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

void VPreviewSelectedPet::Configure(const Parts& parts) {
    _slotName = parts.SlotName;
    _petPreview = parts.PetPreview;
    _button = parts.Button;
}

void VPreviewSelectedPet::Setup(const SubclassTeam& slot) {
    _slot = slot;
    OnChangeSlotCraeatures();
}

// The whole name has to be a number: "3" gives 3, while "3a" leaves a rest and an empty name does
// not parse, so both give 0.
int VPreviewSelectedPet::Index() const {
    const std::string& name = gameObject()->name();
    int index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size()) return 0;
    return index;
}

// Index 3 gives (15, -10, 0): the stages stand 5 apart along x, in one row.
engine::Vector3 VPreviewSelectedPet::StagePosition() const {
    return engine::Vector3(5.0f * static_cast<float>(Index()), -5.0f * PetPreviewRow, 0.0f);
}

void VPreviewSelectedPet::OnChangeSlotCraeatures() {
    const engine::Vector3 position = StagePosition();
    const engine::AliveGuard alive(this);
    const auto showLabel = [this](bool visible) {
        if (_slotName) _slotName->gameObject()->SetActive(visible);
    };
    CreaturePreview* preview = _petPreview.Get();
    if (_slot.Locked) {
        gameObject()->SetActive(false);
        // Switching the object off can run code that destroys this component, so no member is
        // touched before this check.
        if (!alive) return;
        showLabel(true);
        if (preview) preview->SetPet("", position);
        return;
    }
    // The label shows only for a creature that is not the player's own.
    showLabel(!_slot.CreatureId.empty() && !_slot.My);
    if (preview) preview->SetPet(_slot.CreatureId, position);
}

void VPreviewSelectedPet::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_slotName", _slotName);
    visitor.Reference("_petPreview", _petPreview);
    visitor.Reference("_button", _button);
}
