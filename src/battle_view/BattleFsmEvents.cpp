/*
 * Turns what happens in a battle into named events for state machines. A handler composes the
 * event name from a fixed prefix and, for skills, the id it was given, looks up the creature's
 * object by slot key, and sends the name with a small data record: either to the creature's own
 * machine, or to the effect machines with the creature in the data. Creature and skill events are
 * dropped when the slot has no object, while a scroll is sent regardless. Order matters when a
 * skill is used, because the target variables must be filled before the attack starts.
 */
#include "battle_view/BattleFsmEvents.h"

#include "battle/PetMachineEvents.h"
#include "core/audio/AudioService.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "net/api/SubclassSlotExt.h"

void BattleFsmEvents::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("PetsViewsContainer", PetsViewsContainer);
    visitor.References("EffectsFsms", EffectsFsms);
}

engine::GameObject* BattleFsmEvents::Pet(const std::string& slotKey, const std::string& forEvent) const {
    engine::GameObject* pet = PetsViewsContainer ? PetsViewsContainer->PetObject(slotKey) : nullptr;
    if (!pet)
        engine::Debug::LogWarning("[BattleFsmEvents] no pet view in slot " + slotKey + " for \"" + forEvent +
                                  "\"");
    return pet;
}

void BattleFsmEvents::SendSkill(const SubclassSlot& target, const std::string& id,
                                engine::FsmEventData data) {
    const std::string eventName = "SKILL / " + id;
    auto* pet = Pet(SubclassSlotExt::ToSlotString(target), eventName);
    if (!pet) return;
    // The record is this method's own copy, so the object is set without touching the caller's.
    data.gameObjectValue = pet;
    PetMachineEvents::SendToEach(EffectsFsms, eventName, data);
}

void BattleFsmEvents::EffectAddHandle(const CAnimationSystem::EffectAddInfo& effectInfo) {
    engine::FsmEventData data;
    data.intValue = effectInfo.Uid;
    data.stringValue = "add";
    SendSkill(effectInfo.Target, effectInfo.Id, data);
}

void BattleFsmEvents::EffectModifyHandle(const CAnimationSystem::EffectAddInfo& effectInfo) {
    // An effect that did not stack changes its plate only.
    if (!effectInfo.Stacked) return;
    engine::FsmEventData data;
    data.intValue = effectInfo.Uid;
    data.stringValue = "modify";
    SendSkill(effectInfo.Target, effectInfo.Id, data);
}

void BattleFsmEvents::FillTargets(const std::string& petId) {
    CAnimationSystem* player = Player ? Player.Get() : CAnimationSystem::Instance();
    if (!player || !PetsViewsContainer) return;
    auto view = PetsViewsContainer->PetsViews.find(petId);
    // An entry can hold no view, or a view with no machine; either way there is nothing to fill,
    // and SkillUsedHandle still goes on to send its events.
    if (view == PetsViewsContainer->PetsViews.end() || !view->second || !view->second->Fsm) return;
    engine::FsmVariables& variables = view->second->Fsm->Variables();
    for (const auto& [hitId, slotKeys] : player->CurrentTargets) {
        // A hit whose targets the caster's animation does not aim at is skipped.
        auto* targets = variables.Find<engine::FsmArrayValue>(hitId);
        if (!targets) continue;
        std::vector<engine::GameObject*> objects;
        // The lookup result is stored even when it is null, so position n in the array still
        // stands for the n-th slot key of the hit.
        for (const std::string& key : slotKeys) objects.push_back(PetsViewsContainer->PetObject(key));
        targets->SetGameObjects(objects);
    }
}

void BattleFsmEvents::SkillUsedHandle(const std::string& petId, const std::string& abilityId,
                                      int animationId) {
    // Two names come from one id: for "7" the first event is "PET / ATTACK7", with no separator,
    // and the second is "PET / 7".
    auto* pet = Pet(petId, "PET / ATTACK" + abilityId);
    if (!pet) return;
    const engine::Ref<engine::GameObject> caster(pet);
    FillTargets(petId);
    engine::FsmEventData data;
    data.intValue = animationId;
    PetMachineEvents::Send(*pet, "PET / ATTACK" + abilityId, data);
    // Actions run by the first event may destroy the caster, which the Ref shows and the raw
    // pointer would not.
    if (!caster) return;
    PetMachineEvents::Send(*caster, "PET / " + abilityId, data);
}

void BattleFsmEvents::ReceiveDamageHandle(const CAnimationSystem::DamageInfo& damageInfo) {
    SendSkill(damageInfo.Target, damageInfo.Id, {});
}

void BattleFsmEvents::ReceiveHealHandle(const CAnimationSystem::HealInfo& healInfo) {
    SendSkill(healInfo.Target, healInfo.Id, {});
}

void BattleFsmEvents::PetDeadHandle(const SubclassSlot& petSlotId, int animationId) {
    auto* pet = Pet(SubclassSlotExt::ToSlotString(petSlotId), "PET / DEAD");
    if (!pet) return;
    const engine::Ref<engine::GameObject> dead(pet);
    auto* machine = pet->GetComponent<engine::StateMachine>();
    // The name is searched, not compared, so one such as "live_darkness_2" picks the darkness
    // sound too; a creature without a machine gets the common one.
    const bool darkness = machine && machine->FsmName().find("live_darkness") != std::string::npos;
    if (auto* audio = AudioService::Instance())
        audio->PlaySound(darkness ? AudioService::SOUND_LIVE_DARKNESS_DEAD : AudioService::SOUND_DEAD);
    if (!dead) return;
    engine::FsmEventData data;
    data.intValue = animationId;
    PetMachineEvents::Send(*dead, "PET / DEAD", data);
}

void BattleFsmEvents::DispelHandle(const SubclassSlot& targetId, const std::string& abilityId) {
    SendSkill(targetId, abilityId, {});
}

void BattleFsmEvents::ScrollUsedHandle(const CAnimationSystem::ScrollInfo& info, int animationId) {
    auto scroll = ScrollsFsms.find(info.Id);
    // An unknown scroll id, or an entry with no machine, is skipped without a log.
    if (scroll == ScrollsFsms.end() || !scroll->second) return;
    const engine::Ref<engine::StateMachine> machine = scroll->second;
    engine::FsmEventData data;
    data.intValue = animationId;
    // A scroll on no creature still starts; its machine finds no object.
    data.gameObjectValue = PetsViewsContainer
                               ? PetsViewsContainer->PetObject(SubclassSlotExt::ToSlotString(info.Target))
                               : nullptr;
    PetMachineEvents::SendToEach({machine}, "SCROLL / START", data);
}
