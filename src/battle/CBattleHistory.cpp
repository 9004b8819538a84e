/*
 * Builds the battle log from the atoms the player reports through OnAtomPlayed, a subscription
 * held from Start to OnDestroy. A skill or scroll becomes at most one entry; a turn phase is split
 * into its heals, followed by its damage merged per target and source. AddItem puts each entry at
 * the front of a capped collection, from which HoveredItemHandle picks the one shown in detail.
 */
#include "battle/CBattleHistory.h"

#include <algorithm>
#include <exception>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/CAnimationSystem.h"
#include "battle/IBattleView.h"
#include "battle/atoms/DamageTargetAtom.h"
#include "engine/core/Debug.h"
#include "engine/core/WhileAlive.h"

namespace {

using Atoms::AtomType;

// All hits of one source on one target within a phase. A group is created with its first atom, so
// members is never empty.
struct DamageGroup {
    std::tuple<int, int, std::string> key;  // the target's team and slot, the source id
    std::vector<std::shared_ptr<Atoms::Base>> members;
};

// The DamageTarget children of a turn phase, then those of its EffectEnd children, each
// once, grouped by target and source in order of their first member.
std::vector<DamageGroup> GroupDamage(const Atoms::Base& phase) {
    // Duplicates are recognised by pointer, so two separate atoms with equal values both stay in.
    std::vector<std::shared_ptr<Atoms::Base>> collected;
    auto collect = [&](const Atoms::Base& parent) {
        for (const auto& child : parent.ChildAtoms)
            if (child->Type == AtomType::DamageTarget &&
                std::find(collected.begin(), collected.end(), child) == collected.end())
                collected.push_back(child);
    };
    collect(phase);
    for (const auto& child : phase.ChildAtoms)
        if (child->Type == AtomType::EffectEnd) collect(*child);

    std::vector<DamageGroup> groups;
    for (const auto& atom : collected) {
        // The cast is unchecked and relies on collect letting only DamageTarget atoms in.
        const auto& damage = static_cast<const Atoms::DamageTargetAtom&>(*atom);
        auto key = std::make_tuple(damage.Target.TeamId, damage.Target.SlotId, damage.Id);
        // A linear search keeps the groups in order of appearance, where a map would sort them by
        // key. Hits from sources a, b, a on one target give two groups: a with two members, then b
        // with one.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.key == key; });
        if (group == groups.end())
            groups.push_back({std::move(key), {atom}});
        else
            group->members.push_back(atom);
    }
    return groups;
}

}  // namespace

void CBattleHistory::Start() {
    _player = engine::Ref<CAnimationSystem>(CAnimationSystem::Instance());
    if (!_player) {
        engine::Debug::LogWarning("[BattleHistory] no atom player in the scene, nothing is logged");
        return;
    }
    _atomPlayed = _player->OnAtomPlayed.Add([this](const auto& atom) { AtomPlayedHandle(atom); });
    YourTeamId();
}

// The handler captures this, so the player must not be left holding it after the log is gone.
void CBattleHistory::OnDestroy() {
    _atomPlayed.Dispose();
}

// The first team id found is kept for good; until then each call asks the view again.
std::optional<int> CBattleHistory::YourTeamId() {
    if (!_yourTeamId && _player)
        if (const auto* view = _player->BattleView.Get()) _yourTeamId = view->TeamId;
    return _yourTeamId;
}

void CBattleHistory::AtomPlayedHandle(const std::shared_ptr<Atoms::Base>& atom) {
    const auto type = atom->Type;
    if (type != AtomType::Skill && type != AtomType::Scroll && type != AtomType::PreTurn &&
        type != AtomType::PostTurn)
        return;
    const auto yourTeamId = YourTeamId();
    if (!yourTeamId) {
        engine::Debug::LogWarning("[BattleHistory] the player's team is not known yet, a " +
                                  std::string(Atoms::AtomTypeName(type)) + " atom is not logged");
        return;
    }
    // The atom player expects its receivers to return normally.
    try {
        if (type == AtomType::PreTurn || type == AtomType::PostTurn)
            LogTurnPhase(*atom, *yourTeamId);
        else if (auto item = MHistoryItem::Create(*atom, *yourTeamId))
            AddItem(std::move(item));
    } catch (const std::exception& failure) {
        engine::Debug::LogException(failure);
    }
}

void CBattleHistory::LogTurnPhase(const Atoms::Base& phase, int yourTeamId) {
    // AddItem notifies the collection's receivers, and one of them may destroy this object.
    const engine::AliveGuard alive(this);
    // Copies: a receiver of the entries may hold or change the atoms.
    const auto children = phase.ChildAtoms;
    for (const auto& child : children) {
        if (child->Type != AtomType::Heal) continue;
        if (auto item = MHistoryItem::Create(*child, yourTeamId)) AddItem(std::move(item));
        if (!alive) return;
    }
    for (const auto& group : GroupDamage(phase)) {
        auto item = MHistoryItem::Create(*group.members.front(), yourTeamId);
        // The first member made the entry and the others only add reactions to it: three hits
        // become one entry, with two passes through this loop.
        for (std::size_t i = 1; i < group.members.size(); ++i)
            item->GenerateReactions({group.members[i]}, yourTeamId);
        // Added only once complete, so receivers never see an entry that still lacks reactions.
        AddItem(std::move(item));
        if (!alive) return;
    }
}

// Room is made before the insert, so observers never see more than the maximum: at 1000 entries,
// index 999 goes first and the new one then brings the count back to 1000.
void CBattleHistory::AddItem(ItemPtr item) {
    while (_lastHistoryItems.Count() >= MaxHistoryItems)
        _lastHistoryItems.RemoveAt(_lastHistoryItems.Count() - 1);
    _lastHistoryItems.Insert(0, std::move(item));
}

void CBattleHistory::HoveredItemHandle(int index) {
    if (index < 0 || index >= _lastHistoryItems.Count()) {
        engine::Debug::LogWarning("[BattleHistory] no entry " + std::to_string(index) + " to show");
        return;
    }
    // Stores the entry and not its index, since each new entry shifts the positions by one. The
    // shown entry also survives its removal from the list.
    _hoveredItem.SetValue(_lastHistoryItems[index]);
}
