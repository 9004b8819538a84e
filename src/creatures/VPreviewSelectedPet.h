#pragma once

#include "creatures/CreaturePreview.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassTeam.h"

// One team slot on the team selection window: its label and its creature's 3D preview.
// The preview's object is named after its slot index; each slot's stage stands apart
// from the others at (5 x index, -5 x PetPreviewRow, 0).
class VPreviewSelectedPet : public engine::MonoBehaviour {
public:
    static constexpr int PetPreviewRow = 2;

    struct Parts {
        engine::Text* SlotName = nullptr;
        CreaturePreview* PetPreview = nullptr;
        // The press area of the slot.
        engine::Button* Button = nullptr;
    };
    void Configure(const Parts& parts);

    void Setup(const SubclassTeam& slot);
    void OnChangeSlotCraeatures();

    const SubclassTeam& Slot() const { return _slot; }
    engine::Text* SlotName() const { return _slotName.Get(); }
    CreaturePreview* PetPreview() const { return _petPreview.Get(); }
    engine::Button* Button() const { return _button.Get(); }
    // The slot index the object's name gives (0 for a name that is not a number).
    int Index() const;
    engine::Vector3 StagePosition() const;

    void Visit(engine::Visitor& visitor) override;

private:
    SubclassTeam _slot;
    engine::Ref<engine::Text> _slotName;
    engine::Ref<CreaturePreview> _petPreview;
    engine::Ref<engine::Button> _button;
};
