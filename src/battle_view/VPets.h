#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle_view/PetView.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "net/api/SubclassSlot.h"
#include "rx/Event.h"

// The battle's creature views by slot key (team id, "_", slot id). It holds the player's
// own creatures under one child "self", forwards the creatures' pointer events to the
// battle screen and, while something is being aimed, lets through only those on the
// possible targets. Slots are the same creature when team and slot ids are equal.
class VPets : public engine::MonoBehaviour {
public:
    static constexpr const char* SELF_GROUP_NAME = "self";

    std::map<std::string, engine::Ref<PetView>> PetsViews;

    rx::Event<const SubclassSlot&> OnCreaturePressed;
    // The pointer entered (true) or left (false) a possible target.
    rx::Event<bool, const SubclassSlot&> OnCreatureOver;
    // Something was dropped on a possible target.
    rx::Event<const SubclassSlot&> OnCreatureTargeted;
    // Taps reach OnCreaturePressed only on possible targets.
    bool FilterTargetsOnPress = false;

    // Registers the creature under its slot key, groups an own creature under "self",
    // places it and names its object by the key, and forwards its pointer events for as
    // long as both live. A slot still holding a live creature is refused
    // (std::invalid_argument) before anything changes: DelPet it first.
    void AddPet(PetView& pet, const engine::Vector3& worldPosition, bool isSelf, const SubclassSlot& slot);
    // The creatures that may be chosen now; an empty list ends the choosing.
    void ChooseTarget(const std::vector<SubclassSlot>& possibleTargets);
    void CreaturePressedHandle(const SubclassSlot& slot);
    void CreatureTargetedHandle(const SubclassSlot& slot);
    void CreatureOverHandle(bool isOver, const SubclassSlot& slot);
    // Removes the slot key and destroys its creature's object; an unknown key changes nothing.
    void DelPet(const std::string& id);
    // Destroys every registered creature; the "self" group stays for the next ones.
    void Clear();

    const std::vector<SubclassSlot>& CurrentPossibleTargets() const { return _currentPossibleTargets; }
    engine::Transform* SelfPetsTransform() const { return _selfPetsTransform.Get(); }
    // The pet's scene object in that slot, null when the slot holds none (or it is gone).
    engine::GameObject* PetObject(const std::string& slotKey) const;

private:
    bool IsPossibleTarget(const SubclassSlot& slot) const;

    std::vector<SubclassSlot> _currentPossibleTargets;
    std::map<std::string, engine::Ref<engine::GameObject>> _petsObjects;
    engine::Ref<engine::Transform> _selfPetsTransform;
};
