/*
 * Turns one atom tree into an entry of the battle history. Create fills in the id, icon and side
 * by atom type, then the tree is walked depth first and each atom with a target is folded into one
 * MReaction per slot key. The walk also replays damage and healing onto the creatures held by
 * MBattleHistoryHelper, which therefore carry the logged health as of the atoms walked so far.
 * Atoms have to arrive in battle order and once each: building an entry twice would take its
 * damage off twice.
 */
#include "battle/MHistoryItem.h"

#include <algorithm>

#include "battle/MBattleHistoryHelper.h"
#include "battle/SkillIconPath.h"
#include "battle/atoms/CreatureDeadAtom.h"
#include "battle/atoms/DamageTargetAtom.h"
#include "battle/atoms/EffectAddAtom.h"
#include "battle/atoms/HealAtom.h"
#include "battle/atoms/MissAtom.h"
#include "battle/atoms/ScrollAtom.h"
#include "battle/atoms/SkillAnimationAtom.h"
#include "battle/atoms/SkillAtom.h"
#include "core/numbers/SaturatedInt.h"
#include "engine/core/Debug.h"
#include "net/api/SubclassSlotExt.h"

namespace {

using Atoms::AtomType;

// The creature a logged reaction is about: a death, or a cast's result on one creature
// except a resurrection, for which the log has no reaction (a cast's targets, as the player
// collects them, do include it); null for the other types.
const SubclassSlot* TargetOf(const Atoms::Base& atom) {
    if (atom.Type == AtomType::CreatureDead) return &Atoms::As<Atoms::CreatureDeadAtom>(atom).Target;
    if (atom.Type == AtomType::Resurrection || !Atoms::IsSkillAnimation(atom.Type)) return nullptr;
    // The pointer leads into the atom itself, so it is good only as long as the atom lives.
    return &Atoms::As<Atoms::SkillAnimationAtom>(atom).Target;
}

// Has to run before the cast's reactions are logged, because they change the caster's health too:
// a caster at 80 of 100 that heals itself by 10 is shown as "80 / 100", not "90 / 100".
void FillSkill(MHistoryItem& item, const Atoms::SkillAtom& skill, const SubclassBattleCreatures& caster) {
    item.Id = skill.SkillId;
    item.Type = skill.SkillId == "AutoAttack" ? HistoryItem::AutoAttack : HistoryItem::Skill;
    item.CreatureEvolutionLevel = caster.EvolutionLevel;
    item.CreatureLevel = caster.Level;
    item.Health = std::to_string(caster.Health) + " / " + std::to_string(caster.BaseHealth);
    // An auto attack is pictured by the creature that makes it, so its icon comes from the
    // caster's id and not from the skill's.
    item.IconPath = item.Type == HistoryItem::AutoAttack ? "creature/" + caster.Id : "skills/" + item.Id;
    // Index 0 is not looked up: the description stays unset and nothing is logged.
    if (skill.SkillIndex == 0) return;
    const auto& skills = *caster.Activeskills;
    // Matched by the SkillIndex each skill carries, not by its position in the list.
    const auto found = std::find_if(skills.begin(), skills.end(), [&](const auto& active) {
        return active.SkillIndex == skill.SkillIndex;
    });
    // A skill that is not found costs the entry only its description; the warning names the skill,
    // its index and the caster.
    if (found != skills.end())
        item.Description = found->Description;
    else
        engine::Debug::LogWarning("Не найден SKILL=" + skill.SkillId +
                                  " Index=" + std::to_string(skill.SkillIndex) + " у " + caster.Id);
}

}  // namespace

std::shared_ptr<MHistoryItem> MHistoryItem::Create(const Atoms::Base& atom, int yourTeamId) {
    auto item = std::make_shared<MHistoryItem>();
    auto& history = MBattleHistoryHelper::Instance();
    switch (atom.Type) {
        case AtomType::Skill: {
            const auto& skill = Atoms::As<Atoms::SkillAtom>(atom);
            const auto casterKey = SubclassSlotExt::ToSlotString(skill.Attacker);
            const auto* caster = history.FindPet(casterKey);
            if (!caster) {
                engine::Debug::LogWarning("[BattleHistory] no creature in slot " + casterKey + " casts " +
                                          skill.SkillId);
                // Leaving here skips the child atoms as well, so none of this cast's damage or
                // healing reaches the logged health.
                return nullptr;
            }
            FillSkill(*item, skill, *caster);
            item->IsYourTeam = skill.Attacker.TeamId == yourTeamId;
            // Only the children are logged: the skill atom itself stands for the cast, and what it
            // did to creatures hangs below it.
            item->GenerateReactions(atom.ChildAtoms, yourTeamId);
            return item;
        }
        case AtomType::Scroll: {
            const auto& scroll = Atoms::As<Atoms::ScrollAtom>(atom);
            item->Id = scroll.ScrollId;
            item->Type = HistoryItem::Scroll;
            const auto description = history.Scrolls.find(scroll.ScrollId);
            // A scroll without a description still gets its entry, with the description unset.
            if (description != history.Scrolls.end())
                item->Description = description->second;
            else
                engine::Debug::LogWarning("[BattleHistory] no description of scroll " + scroll.ScrollId);
            item->IconPath = "item/" + scroll.ScrollId;
            item->IsYourTeam = scroll.Attacker.TeamId == yourTeamId;
            item->GenerateReactions(atom.ChildAtoms, yourTeamId);
            return item;
        }
        // A heal or damage that opens an entry is both the entry and its first reaction, so the
        // atom itself goes to GenerateReaction, which then walks its children. Type keeps its
        // default, Skill.
        case AtomType::Heal: {
            const auto& heal = Atoms::As<Atoms::HealAtom>(atom);
            item->Id = heal.Id;
            item->IconPath = SkillIconPath(heal.IsSkill, heal.Id);
            item->IsYourTeam = heal.Healer.TeamId == yourTeamId;
            item->GenerateReaction(atom, yourTeamId);
            return item;
        }
        case AtomType::DamageTarget: {
            const auto& damage = Atoms::As<Atoms::DamageTargetAtom>(atom);
            item->Id = damage.Id;
            item->IconPath = SkillIconPath(damage.IsSkill, damage.Id);
            item->IsYourTeam = damage.Attacker.TeamId == yourTeamId;
            item->GenerateReaction(atom, yourTeamId);
            return item;
        }
        default:
            return nullptr;
    }
}

// Calls GenerateReaction, which calls this again for the atom's children; an empty list ends the
// recursion. Each pointer is dereferenced, so the list must hold no nulls.
void MHistoryItem::GenerateReactions(const std::vector<AtomPtr>& atoms, int yourTeamId) {
    for (const auto& atom : atoms) GenerateReaction(*atom, yourTeamId);
}

// Merges one atom into its target's reaction, then applies it to the creature. Example: a creature
// at 100 takes 30 damage and then heals 10 in the same entry. Type becomes Damage | Heal (1 | 2 =
// 3), Damage 40, WasPetHealth 70, and the creature is left at 80.
void MHistoryItem::GenerateReaction(const Atoms::Base& atom, int yourTeamId) {
    if (const auto* target = TargetOf(atom)) {
        const auto key = SubclassSlotExt::ToSlotString(*target);
        if (auto* creature = MBattleHistoryHelper::Instance().FindPet(key)) {
            // The fallback for a targeted atom that no branch below names, EffectAdd and
            // EffectModify among them; its amount stays 0.
            ReactionType flag = ReactionType::Effect;
            int amount = 0;
            if (atom.Type == AtomType::Damage || atom.Type == AtomType::DamageTarget) {
                flag = ReactionType::Damage;
                amount = Atoms::As<Atoms::DamageAtom>(atom).Value;
            } else if (atom.Type == AtomType::Heal || atom.Type == AtomType::HealTarget) {
                flag = ReactionType::Heal;
                amount = Atoms::As<Atoms::HealAtom>(atom).Value;
            } else if (atom.Type == AtomType::CreatureDead) {
                flag = ReactionType::Dead;
            } else if (atom.Type == AtomType::Miss) {
                flag = ReactionType::Miss;
            }
            auto found = Reactions.find(key);
            if (found == Reactions.end()) {
                found = Reactions.emplace(key, MReaction(flag, creature->Id, amount)).first;
            } else {
                // Flags pile up, so a creature hit and then killed in one entry has Damage | Dead,
                // 1 | 8 = 9.
                found->second.Type |= flag;
                found->second.Damage = SaturatedInt::Add(found->second.Damage, amount);
            }
            auto& reaction = found->second;
            reaction.IsFriendly = creature->Slot->TeamId == yourTeamId;
            // Must stay ahead of the switch, which changes the creature's health: WasPetHealth is
            // the value before this atom.
            reaction.ApplyCreature(*creature);
            // A later atom overwrites DamageType and MissMessage, so the last one stays, while
            // effects are appended.
            switch (atom.Type) {
                case AtomType::Damage:
                case AtomType::DamageTarget:
                    reaction.DamageType = Atoms::As<Atoms::DamageAtom>(atom).DamageType;
                    creature->Health = SaturatedInt::Sub(creature->Health, amount);
                    break;
                case AtomType::Heal:
                case AtomType::HealTarget:
                    creature->Health = SaturatedInt::Add(creature->Health, amount);
                    break;
                case AtomType::EffectAdd:
                case AtomType::EffectModify: {
                    const auto& effect = Atoms::As<Atoms::EffectAddAtom>(atom);
                    reaction.AddEffect(effect.Icon, effect.IsSkill, effect.EffectType);
                    break;
                }
                case AtomType::Miss:
                    reaction.MissMessage = Atoms::As<Atoms::MissAtom>(atom).Message;
                    break;
                default:
                    break;
            }
        } else {
            engine::Debug::LogWarning("[BattleHistory] no creature in slot " + key + " for a " +
                                      std::string(Atoms::AtomTypeName(atom.Type)) + " atom");
        }
    }
    // Children come after their parent's change, so their health snapshots already include it.
    GenerateReactions(atom.ChildAtoms, yourTeamId);
}
