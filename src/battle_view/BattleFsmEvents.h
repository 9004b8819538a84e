#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/CAnimationSystem.h"
#include "battle_view/VPets.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/fsm/FsmEventData.h"
#include "engine/fsm/StateMachine.h"

// The battle view's part that plays the atom player's events on the state machines: the
// caster's "PET / ATTACK{0}" and "PET / {0}", "PET / DEAD" with the death sound, "SKILL / {0}"
// to every effect machine, "SCROLL / START" to the scroll's machine. The view calls it first
// from each of its own handlers (and where it shows a creature dead or its effects again), and
// keeps its registry, player and machines current as it builds the field.
class BattleFsmEvents : public engine::MonoBehaviour {
public:
    engine::Ref<VPets> PetsViewsContainer;
    // The player whose events are played, read for the skill's targets; else the scene's.
    engine::Ref<CAnimationSystem> Player;
    // One per creature template with an effects asset, and the common one.
    std::vector<engine::Ref<engine::StateMachine>> EffectsFsms;
    // By scroll id.
    std::map<std::string, engine::Ref<engine::StateMachine>> ScrollsFsms;

    void EffectAddHandle(const CAnimationSystem::EffectAddInfo& effectInfo);
    void EffectModifyHandle(const CAnimationSystem::EffectAddInfo& effectInfo);
    // The caster's machine gets its hits' targets first: each array variable named by a hit
    // id holds the objects of that hit's targets, in the atom's order.
    void SkillUsedHandle(const std::string& petId, const std::string& abilityId, int animationId);
    void ReceiveDamageHandle(const CAnimationSystem::DamageInfo& damageInfo);
    void ReceiveHealHandle(const CAnimationSystem::HealInfo& healInfo);
    void PetDeadHandle(const SubclassSlot& petSlotId, int animationId);
    void DispelHandle(const SubclassSlot& targetId, const std::string& abilityId);
    void ScrollUsedHandle(const CAnimationSystem::ScrollInfo& info, int animationId);

    // A copy keeps the creatures' registry and the effect machines; scroll machines are
    // filled by the field's builder.
    void Visit(engine::Visitor& visitor) override;

private:
    // The creature's object in the slot; a slot with none is logged, and the caller skips.
    engine::GameObject* Pet(const std::string& slotKey, const std::string& forEvent) const;
    // "SKILL / {id}" to every effect machine, the creature's object in the event data.
    void SendSkill(const SubclassSlot& target, const std::string& id, engine::FsmEventData data);

    // The array variables of the caster's machine named by the hits of the skill being played.
    void FillTargets(const std::string& petId);
};
