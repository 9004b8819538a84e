/*
 * Routes battle changes to the right creature plate or mana row. Plates are found by the slot
 * string, so the ids passed in must have the form that SubclassSlotExt::ToSlotString gives.
 * Creature records go through AddPetInfo or ChangePetInfo, which fill the plate and then add its
 * effects one by one, while single events change one plate directly. Switching or destroying
 * objects may run handlers that call back in, so references are tested again and the map is
 * emptied before its plates are destroyed.
 */
#include "battle_view/PetsInfos.h"

#include <vector>

#include "core/numbers/SaturatedInt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "net/api/SubclassSlotExt.h"
#include "ui/scene/AttachTo3DObject.h"

CAnimationSystem::EffectAddInfo PetsInfos::EffectRecord(const SubclassSlot& slot,
                                                       const SubclassStatusEffects& effect) {
    CAnimationSystem::EffectAddInfo info;
    info.Id = effect.Id;
    info.Target = slot;
    info.Uid = effect.UniqueId;
    info.Type = effect.Type;
    info.Category = effect.Category;
    info.Count = effect.Count;
    info.Turns = effect.Turns;
    // The icon path depends on the effect's origin: "burn" becomes "skills/burn" for a skill and
    // "tree/burn" otherwise.
    info.Icon = (effect.IsSkill ? "skills/" : "tree/") + effect.Icon;
    info.Description = effect.Description;
    return info;
}

void PetsInfos::Follow(PetInfo& plate, engine::Transform* point) {
    // A plate without the follower component is left where it is.
    if (auto* follower = plate.gameObject()->GetComponent<AttachTo3DObject>()) follower->SetPoint(point);
}

void PetsInfos::AddEffects(PetInfo& plate, const SubclassBattleCreatures& pet) {
    // Adding an icon can run handlers that destroy the plate, so it is tested before each effect.
    // The record's Slot and StatusEffects must both be set, as they are dereferenced here.
    engine::Ref<PetInfo> alive(&plate);
    // A copy: an icon's handlers may change the record's shared list.
    const std::vector<SubclassStatusEffects> effects = *pet.StatusEffects;
    for (const auto& effect : effects) {
        if (!alive) return;
        alive->AddOrChangeEffect(EffectRecord(*pet.Slot, effect));
    }
}

void PetsInfos::AddPetInfo(const SubclassBattleCreatures& pet, engine::Transform* point) {
    if (pet.Health == 0 || !_petInfoTemplate || !_healthBarContainer) return;
    PetInfo* plate = engine::Object::Instantiate(_petInfoTemplate.Get(), _healthBarContainer.Get(), false);
    // The maximum goes first, so the bar has its range when the health arrives. A new bar standing
    // at 0 takes its first health without the clip.
    plate->SetMaxHealth(pet.BaseHealth);
    plate->SetHealth(pet.Health);
    plate->SetLevel(pet.Level);
    Follow(*plate, point);
    // Entered before the effects are added, so handlers they run can already find the plate by its
    // slot.
    _infos[SubclassSlotExt::ToSlotString(*pet.Slot)] = plate;
    AddEffects(*plate, pet);
}

void PetsInfos::ChangePetInfo(const SubclassBattleCreatures& pet, engine::Transform* point) {
    PetInfo* plate = Info(SubclassSlotExt::ToSlotString(*pet.Slot));
    // A creature with health 0 still gets no plate this way, because AddPetInfo refuses it. A
    // plate that exists stays and shows the 0.
    if (!plate) {
        AddPetInfo(pet, point);
        return;
    }
    plate->SetMaxHealth(pet.BaseHealth);
    plate->SetHealth(pet.Health);
    plate->SetLevel(pet.Level);
    Follow(*plate, point);
    AddEffects(*plate, pet);
}

PetInfo* PetsInfos::Info(const std::string& petId) const {
    auto it = _infos.find(petId);
    return it == _infos.end() ? nullptr : it->second.Get();
}

void PetsInfos::PetHeal(const std::string& petId, int value) {
    PetInfo* plate = Info(petId);
    if (!plate) return;
    // The sum saturates, so a huge heal can't wrap to a negative number before the cap. 80 healed
    // by 30 with a maximum of 100 gives 100.
    const int health = SaturatedInt::Add(plate->Health(), value);
    plate->SetHealth(health > plate->MaxHealth() ? plate->MaxHealth() : health);
}

void PetsInfos::PetDamage(const std::string& petId, int value) {
    PetInfo* plate = Info(petId);
    if (!plate) return;
    const int health = plate->Health();
    // Damage of 5 on 20 leaves 15, and 50 on 20 leaves 0. A negative value raises the health,
    // which is where the saturating subtraction matters.
    plate->SetHealth(value < health ? SaturatedInt::Sub(health, value) : 0);
}

void PetsInfos::AddEffect(const CAnimationSystem::EffectAddInfo& info) {
    if (PetInfo* plate = Info(SubclassSlotExt::ToSlotString(info.Target))) plate->AddOrChangeEffect(info);
}

void PetsInfos::ModifyEffect(const CAnimationSystem::EffectAddInfo& info) {
    // The plate tells new from known by the unique id, so modifying an effect it doesn't have
    // creates the icon.
    AddEffect(info);
}

void PetsInfos::DelEffect(const CAnimationSystem::EffectEndInfo& info) {
    if (PetInfo* plate = Info(SubclassSlotExt::ToSlotString(info.Target))) plate->RemoveEffect(info.Uid);
}

void PetsInfos::SetPetInfoVisibility(const std::string& petId, bool visible) {
    PetInfo* plate = Info(petId);
    if (!plate) return;
    // Switching the object may run handlers that destroy the plate, so it is tested before its
    // icons are cleared.
    engine::Ref<PetInfo> alive(plate);
    plate->gameObject()->SetActive(visible);
    if (alive) alive->ClaerAllEffectsSilent();
}

void PetsInfos::SetMana(int energy, int maxEnergy, bool isSelf) {
    VPointsProgress* row = isSelf ? _selfMana.Get() : _opponentMana.Get();
    if (!row) return;
    // The row gets its number of points before the value that fills them.
    row->SetPointCount(maxEnergy);
    row->SetValue(energy);
}

void PetsInfos::HighlightMana(int val) {
    if (_selfMana) _selfMana->Highlight(val);
}

void PetsInfos::Clear() {
    // The plates are moved out first, so a handler run by the destruction finds no old plate
    // through Info. The mana rows are left as they are.
    const auto infos = std::move(_infos);
    _infos.clear();
    for (const auto& [key, plate] : infos)
        if (plate) engine::Object::Destroy(plate->gameObject());
}

void PetsInfos::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_healthBarContainer", _healthBarContainer);
    visitor.Reference("_opponentMana", _opponentMana);
    visitor.Reference("_petInfoTemplate", _petInfoTemplate);
    visitor.Reference("_selfMana", _selfMana);
}
