/*
 * Keeps the creature views of the battle and filters their pointer events. AddPet registers a view
 * in two maps under the same key and ties its events to the handlers here, which compare the slot
 * with the current target list before raising the public events. ChooseTarget fills that list, and
 * an accepted choice empties it, so one aiming gives at most one choice. The two maps must change
 * together.
 */
#include "battle_view/VPets.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "net/api/SubclassSlotExt.h"
#include "rx/Disposable.h"

void VPets::AddPet(PetView& pet, const engine::Vector3& worldPosition, bool isSelf, const SubclassSlot& slot) {
    const std::string key = SubclassSlotExt::ToSlotString(slot);
    auto held = _petsObjects.find(key);
    // A key whose object has been destroyed counts as free and is overwritten below.
    if (held != _petsObjects.end() && held->second)
        throw std::invalid_argument("[VPets] slot " + key + " already holds a creature");
    PetsViews[key] = &pet;
    _petsObjects[key] = pet.gameObject();

    // Made with the first own creature and reused by the later ones.
    if (isSelf && !_selfPetsTransform) {
        auto* group = engine::GameObject::Create(SELF_GROUP_NAME);
        group->transform()->SetParent(transform(), false);
        _selfPetsTransform = group->transform();
    }
    pet.transform()->SetParent(isSelf ? _selfPetsTransform.Get() : transform(), true);
    // Set after the parent, since the position is meant in world space whatever group the creature
    // joins.
    pet.transform()->SetPosition(worldPosition);
    pet.gameObject()->SetName(key);

    // Tied to both sides, so the subscription ends with whichever is destroyed first.
    const auto tie = [&](rx::Disposable subscription) {
        subscription.AddTo(pet);
        subscription.AddTo(*this);
    };
    // The slot is captured by value, because the caller's object may be gone when the event fires.
    tie(pet.OnPressed.Add(engine::WhileAlive(this, [slot](VPets& me, PetView&) {
        me.CreaturePressedHandle(slot);
    })));
    tie(pet.OnUp.Add(engine::WhileAlive(this, [slot](VPets& me, PetView&) {
        me.CreatureTargetedHandle(slot);
    })));
    tie(pet.OnEnter.Add(engine::WhileAlive(this, [slot](VPets& me, PetView&) {
        me.CreatureOverHandle(true, slot);
    })));
    tie(pet.OnExit.Add(engine::WhileAlive(this, [slot](VPets& me, PetView&) {
        me.CreatureOverHandle(false, slot);
    })));
}

void VPets::ChooseTarget(const std::vector<SubclassSlot>& possibleTargets) {
    _currentPossibleTargets = possibleTargets;
}

// An empty list matches nothing, which silences hovering and dropping while no choice is open.
bool VPets::IsPossibleTarget(const SubclassSlot& slot) const {
    return std::any_of(_currentPossibleTargets.begin(), _currentPossibleTargets.end(),
                       [&](const SubclassSlot& target) {
                           return target.SlotId == slot.SlotId && target.TeamId == slot.TeamId;
                       });
}

void VPets::CreaturePressedHandle(const SubclassSlot& slot) {
    // Without the filter every press is forwarded and the target list stays as it is.
    if (FilterTargetsOnPress) {
        if (!IsPossibleTarget(slot)) return;
        // Emptied before the event, so a listener may call ChooseTarget for the next step without
        // its new list being wiped.
        _currentPossibleTargets.clear();
    }
    OnCreaturePressed.Raise(slot);
}

void VPets::CreatureTargetedHandle(const SubclassSlot& slot) {
    if (!IsPossibleTarget(slot)) return;
    _currentPossibleTargets.clear();
    OnCreatureTargeted.Raise(slot);
}

// Leaves the list alone: hovering is not a choice, and the pointer may pass over many targets.
void VPets::CreatureOverHandle(bool isOver, const SubclassSlot& slot) {
    if (IsPossibleTarget(slot)) OnCreatureOver.Raise(isOver, slot);
}

void VPets::DelPet(const std::string& id) {
    auto view = PetsViews.find(id);
    // Fetched before the erasing, which removes the reference it is read from. Destruction comes
    // last, so the creature is already out of both maps by then.
    engine::GameObject* object = view != PetsViews.end() && view->second ? view->second->gameObject() : nullptr;
    if (view != PetsViews.end()) PetsViews.erase(view);
    _petsObjects.erase(id);
    if (object) engine::Object::Destroy(object);
}

void VPets::Clear() {
    // Taken first: a creature's OnDestroy may reach back into the registry.
    std::vector<engine::Ref<PetView>> views;
    for (const auto& [key, view] : PetsViews) views.push_back(view);
    PetsViews.clear();
    _petsObjects.clear();
    // Destroying one creature may take another with it, hence the check on each.
    for (const auto& view : views)
        if (view) engine::Object::Destroy(view->gameObject());
}

engine::GameObject* VPets::PetObject(const std::string& slotKey) const {
    auto it = PetsViews.find(slotKey);
    if (it == PetsViews.end() || !it->second) return nullptr;
    return it->second->gameObject();
}
