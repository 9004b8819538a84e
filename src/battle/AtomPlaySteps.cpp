/*
 * Plays battle atoms. Install gives the player one step per atom type in its table; a step casts
 * the atom to its concrete type, copies what receivers need, and raises the player event that
 * fits, after labelling the animation id in every case but BattleOnConnect. The steps keep no
 * state of their own: current targets and pending skills live in the player, where later steps
 * find them. Receivers may destroy the player, so a step that still needs it after calling out
 * holds a Ref and stops once that is empty.
 */
#include "battle/AtomPlaySteps.h"

#include <boost/json/serialize.hpp>
#include <memory>
#include <stdexcept>

#include "battle/CAnimationSystem.h"
#include "battle/PetMachineEvents.h"
#include "battle/SkillIconPath.h"
#include "battle/atoms/BattleOnConnectAtom.h"
#include "battle/atoms/CreatureDeadAtom.h"
#include "battle/atoms/CreatureReplaceAtom.h"
#include "battle/atoms/DamageAtom.h"
#include "battle/atoms/DispelAtom.h"
#include "battle/atoms/EffectAddAtom.h"
#include "battle/atoms/EffectEndAtom.h"
#include "battle/atoms/EffectModifyAtom.h"
#include "battle/atoms/HealAtom.h"
#include "battle/atoms/MissAtom.h"
#include "battle/atoms/ScrollAtom.h"
#include "battle/atoms/SkillAnimationAtom.h"
#include "battle/atoms/SkillAtom.h"
#include "core/audio/AudioService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "net/api/RecordJson.h"
#include "net/api/SubclassSlotExt.h"

using Atoms::AtomType;
using AtomPtr = CAnimationSystem::AtomPtr;

namespace {

constexpr const char* PET_DAMAGED = "PET / DAMAGED";

// Current targets, pending skills and pet lookups are all keyed by this string, so a slot has to
// go through here to match an entry made by another step.
std::string Key(const SubclassSlot& slot) {
    return SubclassSlotExt::ToSlotString(slot);
}

// The hits' targets by hit id, from the cast's direct children (resurrections included).
void FillCurrentTargets(CAnimationSystem& player, const Atoms::Base& cast) {
    // Each cast replaces the targets of the one before it, even when it has no hits itself.
    player.CurrentTargets.clear();
    for (const auto& child : cast.ChildAtoms) {
        if (!Atoms::IsSkillAnimation(child->Type)) continue;
        const auto& hit = Atoms::As<Atoms::SkillAnimationAtom>(*child);
        // Hits sharing an id are gathered in child order: two hits with one id on different slots
        // give one entry holding two slot strings.
        player.CurrentTargets[hit.Id].push_back(Key(hit.Target));
    }
}

// Serves both add and modify, so EffectModifyAtom has to remain usable as an EffectAddAtom.
// Stacked is left for the caller to set.
std::shared_ptr<CAnimationSystem::EffectAddInfo> EffectInfo(const Atoms::EffectAddAtom& effect) {
    auto info = std::make_shared<CAnimationSystem::EffectAddInfo>();
    info->Target = effect.Target;
    info->Id = effect.Id;
    info->Uid = effect.UId;
    info->Type = effect.EffectType;
    info->Category = effect.Category;
    info->Count = effect.Count;
    info->Turns = effect.Turns;
    info->Icon = SkillIconPath(effect.IsSkill, effect.Icon);
    info->Description = effect.Description;
    return info;
}

// Targets, label and pending entry are all in place before the first raise, so a receiver that
// reacts at once already finds them.
void PlaySkill(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const engine::Ref<CAnimationSystem> self(&player);
    const auto& skill = Atoms::As<Atoms::SkillAtom>(*atom);
    FillCurrentTargets(player, skill);
    player.CurrentSkillTarget = Key(skill.Target);
    const std::string caster = Key(skill.Attacker);
    player.SetAnimationLabel(
        animationId,
        CompositeFormat::Format("Id:{0} Target:{1} Caster:{2}", {skill.SkillId, Key(skill.Target), caster}));
    // PlayCreatureDead looks the id up under the same caster string to end the skill if the caster
    // dies first.
    player.AddPendingSkill(caster, animationId);
    // The caster's machine may know the skill by its index or by its id.
    player.OnSkillUsed.Raise(caster, std::to_string(skill.SkillIndex), animationId);
    if (!self) return;
    // Both raises carry the same animation id: a skill with index 2 and id "fire" is announced as
    // "2", then as "fire".
    player.OnSkillUsed.Raise(caster, skill.SkillId, animationId);
}

// Unlike PlaySkill, this registers nothing as pending, so a creature's death does not end a scroll
// through that list.
void PlayScroll(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const engine::Ref<CAnimationSystem> self(&player);
    const auto& scroll = Atoms::As<Atoms::ScrollAtom>(*atom);
    FillCurrentTargets(player, scroll);
    player.CurrentSkillTarget = Key(scroll.ScrollTarget);
    auto info = std::make_shared<CAnimationSystem::ScrollInfo>();
    info->Id = scroll.ScrollId;
    info->Target = scroll.ScrollTarget;
    player.SetAnimationLabel(
        animationId,
        CompositeFormat::Format("Id:{0} Target:{1}", {scroll.ScrollId, Key(scroll.ScrollTarget)}));
    const std::string scrollId = scroll.ScrollId;  // a receiver may own the atom
    player.OnScrollUsed.Raise(info, animationId);
    if (!self) return;
    const std::string sound = AtomPlaySteps::ScrollSound(scrollId);
    // A scroll with no sound of its own ends here without a warning; only a missing audio service
    // is logged.
    if (sound.empty()) return;
    if (auto* audio = AudioService::Instance())
        audio->PlaySound(sound);
    else
        engine::Debug::LogWarning("[CAnimationSystem] no audio service for \"" + sound + "\"");
}

void PlayDamage(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const engine::Ref<CAnimationSystem> self(&player);
    const auto& damage = Atoms::As<Atoms::DamageAtom>(*atom);
    auto info = std::make_shared<CAnimationSystem::DamageInfo>();
    info->Id = damage.Id;
    info->Target = damage.Target;
    info->Value = damage.Value;
    // A non-empty ValueText is a localization key, not display text; an empty one falls back to
    // the number in Value.
    info->ValueText = damage.ValueText.empty() ? std::to_string(damage.Value)
                                               : LocalizationService::Instance().GetValue(damage.ValueText);
    info->Type = damage.DamageType;
    info->IsCritical = damage.IsCritical;
    const std::string target = Key(damage.Target);
    if (auto* pet = player.PetObject(target))
        PetMachineEvents::Send(*pet, PET_DAMAGED, engine::FsmEventData{});
    else
        // The damage still reaches the screen and the history.
        engine::Debug::LogWarning("[CAnimationSystem] no pet view in slot " + target + " for \"" +
                                  PET_DAMAGED + "\"");
    // The pet's machine has been sent its event by now and its reaction may have removed the
    // player. From here on the step reads info and target only, no longer the atom.
    if (!self) return;
    player.SetAnimationLabel(animationId, CompositeFormat::Format("Id:{0} Target:{1}", {info->Id, target}));
    player.OnReceiveDamage.Raise(info);
}

// Sends nothing to the pet's machine, unlike PlayDamage. The raise is the last use of the player,
// so no Ref is needed; the same holds for the effect steps below.
void PlayHeal(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const auto& heal = Atoms::As<Atoms::HealAtom>(*atom);
    auto info = std::make_shared<CAnimationSystem::HealInfo>();
    info->Target = heal.Target;
    info->Value = heal.Value;
    info->Id = heal.Id;
    player.SetAnimationLabel(animationId,
                             CompositeFormat::Format("Id:{0} Target:{1}", {info->Id, Key(info->Target)}));
    player.OnReceiveHeal.Raise(info);
}

void PlayEffectAdd(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const auto& effect = Atoms::As<Atoms::EffectAddAtom>(*atom);
    auto info = EffectInfo(effect);
    // An added effect is reported as not stacked; PlayEffectModify takes the flag from its atom
    // instead.
    info->Stacked = false;
    player.SetAnimationLabel(
        animationId, CompositeFormat::Format("Id:{0} Target:{1} Uid:{2}",
                                             {info->Id, Key(info->Target), std::to_string(info->Uid)}));
    player.OnEffectAdd.Raise(info);
}

void PlayEffectModify(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const auto& effect = Atoms::As<Atoms::EffectModifyAtom>(*atom);
    auto info = EffectInfo(effect);
    info->Stacked = effect.Stacked;
    player.SetAnimationLabel(
        animationId, CompositeFormat::Format("EffectModify Id:{0} Target:{1} Uid:{2}",
                                             {info->Id, Key(info->Target), std::to_string(info->Uid)}));
    player.OnEffectModify.Raise(info);
}

// Only the slot and the Uid are passed on, so a receiver has to recognise the effect by the Uid it
// was given when the effect was added.
void PlayEffectEnd(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const auto& effect = Atoms::As<Atoms::EffectEndAtom>(*atom);
    auto info = std::make_shared<CAnimationSystem::EffectEndInfo>();
    info->Target = effect.Target;
    info->Uid = effect.UId;
    player.SetAnimationLabel(animationId,
                             CompositeFormat::Format("EffectEnd Target:{0} Uid:{1}",
                                                     {Key(info->Target), std::to_string(info->Uid)}));
    player.OnEffectEnd.Raise(info);
}

void PlayDispel(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const auto& dispel = Atoms::As<Atoms::DispelAtom>(*atom);
    // Copies, so what the receivers are handed does not depend on the atom staying alive while
    // they run.
    const SubclassSlot target = dispel.Target;
    const std::string id = dispel.Id;
    player.SetAnimationLabel(animationId, CompositeFormat::Format("Dispel Id:{0}", {id}));
    player.OnDispel.Raise(target, id);
}

void PlayCreatureDead(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const engine::Ref<CAnimationSystem> self(&player);
    const SubclassSlot target = Atoms::As<Atoms::CreatureDeadAtom>(*atom).Target;
    const std::string key = Key(target);
    player.SetAnimationLabel(animationId, CompositeFormat::Format("CreatureDead Target:{0}", {key}));
    // The dead creature's skills in progress end with it; a copy, as each End edits the map.
    auto pending = player.PendingSkills().find(key);
    // A slot without an entry goes straight to the raise. With ids 7 and 9 pending, End is
    // triggered for 7, then for 9, and only then do receivers hear of the death. If ending one of
    // them destroys the player, the death is not raised at all.
    if (pending != player.PendingSkills().end()) {
        const std::vector<int> ids = pending->second;
        for (int id : ids) {
            player.Trigger(Atoms::AtomTriggerType::End, id);
            if (!self) return;
        }
    }
    player.OnPetDead.Raise(target, animationId);
}

// The atom's id goes into the label only; receivers get the target and the message, which is
// passed on as it stands, without the localization lookup PlayDamage does.
void PlayMiss(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const auto& miss = Atoms::As<Atoms::MissAtom>(*atom);
    auto info = std::make_shared<CAnimationSystem::MissInfo>();
    info->Target = miss.Target;
    info->Message = miss.Message;
    player.SetAnimationLabel(animationId, CompositeFormat::Format("Miss Id:{0}", {miss.Id}));
    player.OnMissMessage.Raise(info);
}

void PlayCreatureReplace(CAnimationSystem& player, const AtomPtr& atom, int animationId) {
    const SubclassBattleCreatures creature = Atoms::As<Atoms::CreatureReplaceAtom>(*atom).Creature;
    // The label holds the whole creature as JSON, so its length grows with the record.
    player.SetAnimationLabel(
        animationId,
        CompositeFormat::Format("CreatureReplace Creature:{0}",
                                {DescriptionParam{boost::json::serialize(RecordJson::ToJson(creature))}}));
    player.OnReplacePet.Raise(creature);
}

// The animation id is ignored: no label is set and receivers get only the response.
void PlayBattleOnConnect(CAnimationSystem& player, const AtomPtr& atom, int) {
    const BattleBattleOnConnectResponse response = Atoms::As<Atoms::BattleOnConnectAtom>(*atom).Response;
    player.OnReplayBattleOnConnect.Raise(response);
}

}  // namespace

void AtomPlaySteps::Install(CAnimationSystem& player) {
    using Step = void (*)(CAnimationSystem&, const AtomPtr&, int);
    // DamageTarget and HealTarget share the Damage and Heal steps, so their atoms have to be a
    // DamageAtom and a HealAtom as well. A new atom type needs a row here to get a step from this
    // function.
    const std::pair<AtomType, Step> steps[] = {
        {AtomType::Skill, PlaySkill},
        {AtomType::Scroll, PlayScroll},
        {AtomType::Damage, PlayDamage},
        {AtomType::DamageTarget, PlayDamage},
        {AtomType::Heal, PlayHeal},
        {AtomType::HealTarget, PlayHeal},
        {AtomType::EffectAdd, PlayEffectAdd},
        {AtomType::EffectModify, PlayEffectModify},
        {AtomType::EffectEnd, PlayEffectEnd},
        {AtomType::Dispel, PlayDispel},
        {AtomType::CreatureDead, PlayCreatureDead},
        {AtomType::Miss, PlayMiss},
        {AtomType::CreatureReplace, PlayCreatureReplace},
        {AtomType::BattleOnConnect, PlayBattleOnConnect},
    };
    // The steps live in the player, so it outlives every call of them.
    CAnimationSystem* owner = &player;
    // The init-capture copies the function pointer out of the table, which ends with this call;
    // naming the structured binding directly in a capture is not allowed before C++20.
    for (const auto& [type, step] : steps)
        player.SetPlayStep(type,
                           [owner, step = step](const AtomPtr& atom, int id) { step(*owner, atom, id); });
}

// Matching is exact and case-sensitive: "scroll_heal" gives the healing sound, "Scroll_Heal" gives
// an empty string, which PlayScroll takes as no sound.
std::string AtomPlaySteps::ScrollSound(const std::string& scrollId) {
    if (scrollId == "scroll_magic_arrow") return AudioService::SOUND_MAGIC_ARROW;
    if (scrollId == "scroll_dispel") return AudioService::SOUND_DISPELL;
    if (scrollId == "scroll_heal") return AudioService::SOUND_HEALING;
    if (scrollId == "scroll_silence") return AudioService::SOUND_SILENCE;
    return {};
}

