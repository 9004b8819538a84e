/*
 * Plays a batch of battle atoms in a coroutine: an atom either raises a top-level event and is
 * done, or ProcessAtom gives it an animation id and plays it with its children. Children that wait
 * for a trigger sit in _parked under the parent's id until Trigger plays them under that same id.
 * PlayAtom counts up, CountEnd counts down, and PlayAtoms goes on once the count is back at 0 or
 * the stall guard has reset it. Callbacks may destroy this object, so code that needs members
 * after one checks an AliveGuard first.
 */
#include "battle/CAnimationSystem.h"

#include "battle/AtomPlaySteps.h"
#include "battle/IBattleView.h"

#include <any>
#include <climits>
#include <stdexcept>
#include <typeinfo>

#include "battle/atoms/BattleCreaturesCharacterAtom.h"
#include "battle/atoms/BattleEndAtom.h"
#include "battle/atoms/ChangeSpellBookStateAtom.h"
#include "battle/atoms/Controls.h"
#include "battle/atoms/MultiplayerTurnTimeAtom.h"
#include "battle/atoms/PlayerTurnEndAtom.h"
#include "battle/atoms/SplashAtom.h"
#include "battle/atoms/TurnAtom.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Random.h"

using Atoms::AtomTriggerType;
using Atoms::AtomType;

namespace {

// Atoms that end as soon as they are played; the others wait for an End for their id.
bool EndsAtOnce(AtomType type) {
    // PlayAtom sends the End itself for the types listed here. A type that falls to the default
    // holds the batch until an End for its id comes from elsewhere or the stall guard cuts it off.
    switch (type) {
        case AtomType::Damage:
        case AtomType::Heal:
        case AtomType::DamageTarget:
        case AtomType::HealTarget:
        case AtomType::PreTurn:
        case AtomType::PostTurn:
        case AtomType::EffectAdd:
        case AtomType::EffectEnd:
        case AtomType::EffectModify:
        case AtomType::Dispel:
        case AtomType::CreatureDead:
        case AtomType::CreatureDeadLater:
        case AtomType::Miss:
        case AtomType::CreatureReplace:
        case AtomType::BattleOnConnect:
            return true;
        default:
            return false;
    }
}

// The event's receivers keep the atom itself, so the checked cast hands on the shared one.
template <class A>
std::shared_ptr<A> AtomAs(const CAnimationSystem::AtomPtr& atom) {
    // Called for its check alone; static_pointer_cast below checks nothing, so this line has to
    // come first.
    Atoms::As<A>(*atom);
    return std::static_pointer_cast<A>(atom);
}

double Now() {
    return engine::Time::timeAsDouble();
}

}  // namespace

void CAnimationSystem::Awake() {
    _instance = engine::Ref<CAnimationSystem>(this);
    AtomPlaySteps::Install(*this);
    // The creatures' machines call the trigger by name through their call-method action.
    RegisterMessage("TriggerHandle", [this](const std::any& argument) {
        // The pointer form of any_cast gives null on a mismatch instead of throwing. The types
        // must match exactly: a std::string and an int, in that order.
        const auto* values = std::any_cast<std::vector<std::any>>(&argument);
        const std::string* name =
            values && values->size() == 2 ? std::any_cast<std::string>(&(*values)[0]) : nullptr;
        const int* id = values && values->size() == 2 ? std::any_cast<int>(&(*values)[1]) : nullptr;
        if (!name || !id) {
            engine::Debug::LogWarning(
                "[CAnimationSystem] TriggerHandle needs a trigger name and an animation id");
            return;
        }
        TriggerHandle(*name, *id);
    });
}

void CAnimationSystem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("BattleView", BattleView);
    visitor.Field("Pause", Pause);
    visitor.Field("IgnoreAnimations", IgnoreAnimations);
}

void CAnimationSystem::EnqueueAtoms(MEventsResponse::AtomList atoms) {
    // Only the queue is replaced; parked atoms and the counts of animations in progress carry
    // over. Null atoms are dropped because PlayAtoms reads each atom's Type without a check.
    _atoms.clear();
    for (auto& atom : atoms)
        if (atom) _atoms.push_back(std::move(atom));
}

// A running PlayAtoms still finishes its current atom, then finds the queue empty and raises
// OnAtomsPlayed.
void CAnimationSystem::ClearAtoms() {
    _atoms.clear();
}

engine::Coroutine CAnimationSystem::PlayAtoms(std::function<void()> callback) {
    const engine::AliveGuard alive(this);
    while (true) {
        if (_atoms.empty()) {
            OnAtomsPlayed.Raise();
            if (callback && alive) callback();
            co_return;
        }
        while (Pause) {
            co_await engine::WaitForEndOfFrame{};
            if (!alive) co_return;
        }
        // The queue may have been cleared during the pause, and front() on an empty deque is
        // undefined. Going round again ends the batch in the normal way.
        if (_atoms.empty()) continue;
        const AtomPtr atom = _atoms.front();
        _atoms.pop_front();
        if (atom->Type == AtomType::BattleEnd) {
            co_await engine::WaitForSeconds{DELAY_FOR_END_BATTLE};
            if (!alive) co_return;
        }
        // Stays true when a receiver throws, so the failed atom counts as done and is not passed
        // to ProcessAtom.
        bool handled = true;
        try {
            handled = RaiseTopLevelEvent(atom);
        } catch (const std::exception& failure) {
            // A failing receiver must not end the batch: the battle would wait forever.
            engine::Debug::LogException(failure);
        }
        if (!alive) co_return;
        // Event-only atoms start no counted animation, so the next atom follows without a wait.
        if (handled) continue;
        co_await ProcessAtom(atom, 0);
        if (!alive) co_return;
        co_await ProcessTooLongAnimations();
        if (!alive) co_return;
    }
}

bool CAnimationSystem::RaiseTopLevelEvent(const AtomPtr& atom) {
    const engine::AliveGuard alive(this);
    switch (atom->Type) {
        case AtomType::Splash:
            OnSplash.Raise(AtomAs<Atoms::SplashAtom>(atom)->SplashId);
            break;
        case AtomType::BattleStart:
            OnStartBattle.Raise();
            break;
        case AtomType::BattleRestart:
            OnRestartBattle.Raise();
            break;
        case AtomType::BattleEnd: {
            const auto end = AtomAs<Atoms::BattleEndAtom>(atom);
            OnEndBattle.Raise(end->WinnerId, end->Surrender);
            break;
        }
        case AtomType::Turn: {
            const auto turn = AtomAs<Atoms::TurnAtom>(atom);
            // Mana goes out before the turn change, so receivers of OnTurn already see the new
            // turn's values. The check in between is needed because the first event may destroy
            // this object.
            OnChangeMana.Raise(turn->UserId, turn->Mana, turn->ManaMax);
            if (!alive) return true;
            OnTurn.Raise(turn->UserId, true);
            break;
        }
        case AtomType::PlayerTurnEnd:
            OnPlayerTurnEnd.Raise(AtomAs<Atoms::PlayerTurnEndAtom>(atom)->UserId);
            break;
        case AtomType::ManaChange: {
            const auto mana = AtomAs<Atoms::TurnAtom>(atom);
            OnChangeMana.Raise(mana->UserId, mana->Mana, mana->ManaMax);
            break;
        }
        case AtomType::ChangeSpellBookState:
            OnChangeSpellBookState.Raise(AtomAs<Atoms::ChangeSpellBookStateAtom>(atom)->IsEnabled);
            break;
        case AtomType::BattleReward:
            OnReward.Raise(AtomAs<Atoms::RewardAtom>(atom));
            break;
        case AtomType::MultiplayerTurnTime: {
            const auto timer = AtomAs<Atoms::MultiplayerTurnTimeAtom>(atom);
            OnMultiplayerTurnTimer.Raise(timer->Value, timer->Max);
            // Returns directly, as the next two cases do, and so skips the OnAtomPlayed that the
            // cases leaving by break raise below.
            return true;
        }
        case AtomType::BattleControl: {
            const auto controls = AtomAs<Atoms::Controls>(atom);
            OnUpdateControls.Raise(controls->UserId, controls->ScrollsInfos, controls->SkillsInfos);
            return true;
        }
        case AtomType::BattleCreatureCharacter:
            OnChangeBattleCreaturesCharacters.Raise(
                AtomAs<Atoms::BattleCreaturesCharacterAtom>(atom)->BattleCreatures);
            return true;
        default:
            return false;
    }
    // A receiver may have ended the battle scene.
    if (alive) OnAtomPlayed.Raise(atom);
    return true;
}

engine::Coroutine CAnimationSystem::ProcessAtom(AtomPtr atom, int parentAnimationId) {
    const engine::AliveGuard alive(this);
    if (atom->TriggerType != AtomTriggerType::Instant) {
        // Nothing is played yet: the atom waits for Trigger to be called with its kind and the
        // parent's id. For a top-level atom that id is 0.
        Park(atom, parentAnimationId);
        co_await engine::WaitForNextFrame{};
        co_return;
    }
    // The atom's own id. The parentAnimationId parameter matters only for parking, so an Instant
    // child does not share its parent's id, while a parked one is later played under it.
    const int id = CreateAnimationId();
    // A copy: receivers may hold the atom, nobody may shorten the walk under us.
    const auto children = atom->ChildAtoms;
    // Parked before the parent plays, so a trigger fired while it plays finds them.
    for (const auto& child : children)
        if (child->TriggerType != AtomTriggerType::Instant) Park(child, id);
    try {
        PlayAtom(atom, id);
    } catch (const std::exception& failure) {
        // The processing of this atom ends here; the batch goes on.
        engine::Debug::LogException(failure);
        co_return;
    }
    if (!alive) co_return;
    // Turn phases show their children strictly in turn. Both types are in EndsAtOnce, so the
    // phase's own count is already gone and the wait below is not held up by the phase itself.
    const bool oneByOne = atom->Type == AtomType::PreTurn || atom->Type == AtomType::PostTurn;
    for (const auto& child : children) {
        if (child->TriggerType != AtomTriggerType::Instant) continue;
        co_await ProcessAtom(child, id);
        if (!alive) co_return;
        if (oneByOne) {
            co_await ProcessTooLongAnimations();
            if (!alive) co_return;
        }
    }
    // Each played atom takes at least one frame: a parent with two childless Instant children
    // passes through three of these waits.
    co_await engine::WaitForNextFrame{};
}

void CAnimationSystem::PlayAtom(const AtomPtr& atom, int animationId) {
    const engine::AliveGuard alive(this);
    // Runs for every atom, so a step finds only what it fills in itself. A child released while a
    // skill is in progress clears the skill's targets too.
    ResetCurrents();
    // Only the type's step is left out; a skipped skill or scroll is still counted and still
    // raises OnAtomPlayed.
    const bool skipped =
        IgnoreAnimations && (atom->Type == AtomType::Skill || atom->Type == AtomType::Scroll);
    auto step = _playSteps.find(atom->Type);
    if (!skipped && step != _playSteps.end()) {
        const PlayStep play = step->second;  // the step may replace itself
        play(atom, animationId);
        if (!alive) return;
    }
    // Counted before it may end at once, so the count never dips below 0 on the way.
    ++_animationsInProgress;
    // Several atoms can run under one id. With a skill playing under 7 the entry is 1; a damage
    // atom released by one of its triggers makes it 2, and that atom's immediate End brings it
    // back to 1.
    ++_animationsById[animationId];
    if (IgnoreAnimations)
        for (auto kind : CollectChildTriggers(*atom)) {
            // Trigger frees one atom per call and may come back into PlayAtom with the same id, so
            // the kinds were collected into a list beforehand.
            Trigger(kind, animationId);
            if (!alive) return;
        }
    if (EndsAtOnce(atom->Type)) {
        Trigger(AtomTriggerType::End, animationId);
        if (!alive) return;
    }
    OnAtomPlayed.Raise(atom);
    if (!alive) return;
    // Restarts the stall guard's clock, so a long chain is not cut off as long as its atoms keep
    // coming.
    _lastAnimationStart = Now();
}

void CAnimationSystem::TriggerHandle(const std::string& triggerNameString, int animationId) {
    try {
        // An unknown name is turned into an exception so that it is logged in the same way as a
        // failure inside Trigger.
        const auto kind = Atoms::AtomTriggerTypeFromName(triggerNameString);
        if (!kind) throw std::invalid_argument("Requested value '" + triggerNameString + "' was not found.");
        Trigger(*kind, animationId);
    } catch (const std::exception& failure) {
        engine::Debug::Log("TriggerHandle Exception (" + engine::TypeName(typeid(failure)) + ") " +
                           failure.what());
    }
}

void CAnimationSystem::Trigger(AtomTriggerType triggerType, int animationId) {
    const engine::AliveGuard alive(this);
    // The absolute value; INT_MIN has none, and no id is ever drawn that large anyway.
    const int id = animationId == INT_MIN ? INT_MAX : (animationId < 0 ? -animationId : animationId);
    // Comes before the lookup because an End counts even when nothing is parked for it. The count
    // may touch 0 before the released atom raises it again, but no coroutine runs in between to
    // notice.
    if (triggerType == AtomTriggerType::End && !IgnoreAnimations) CountEnd(id);
    auto list = _parked.find(triggerType);
    if (list == _parked.end()) return;
    auto& parked = list->second;
    auto match =
        std::find_if(parked.begin(), parked.end(), [id](const ParkedAtom& p) { return p.parentId == id; });
    if (match == parked.end()) return;
    const AtomPtr atom = match->atom;
    // Removed before it is played: PlayAtom can call Trigger again for the same kind and id, which
    // would otherwise find this atom a second time and change the deque under the iterator.
    parked.erase(match);
    PlayAtom(atom, id);
    if (!alive) return;
    const auto children = atom->ChildAtoms;
    for (const auto& child : children) {
        // Trigger is a plain call and cannot wait, so each child gets a coroutine of its own.
        // Children that wait are parked under the same id; Instant ones draw a new one.
        StartCoroutine(ProcessAtom(child, id));
        if (!alive) return;
    }
}

// Takes one End for the id. With two atoms under id 7 the first End lowers the entry to 1 and
// returns; the second removes the id from the counts, the pending labels and the caster's skills.
void CAnimationSystem::CountEnd(int id) {
    auto counted = _animationsById.find(id);
    if (counted != _animationsById.end()) {
        if (_animationsInProgress > 0) --_animationsInProgress;
        // Other atoms played under this id are still in progress: it stays pending.
        if (--counted->second > 0) return;
        _animationsById.erase(counted);
    }
    _pendingAnimations.erase(id);
    for (auto skills = _pendingSkills.begin(); skills != _pendingSkills.end(); ++skills) {
        auto found = std::find(skills->second.begin(), skills->second.end(), id);
        if (found == skills->second.end()) continue;
        skills->second.erase(found);
        // A caster without running skills leaves no empty list behind. The erase invalidates the
        // loop's iterator, so the break must follow.
        if (skills->second.empty()) _pendingSkills.erase(skills);
        break;
    }
}

void CAnimationSystem::Park(const AtomPtr& atom, int parentAnimationId) {
    // Added at the back while Trigger searches from the front, so siblings waiting for the same
    // kind are released in order, one per trigger.
    _parked[atom->TriggerType].push_back(ParkedAtom{atom, parentAnimationId});
}

std::size_t CAnimationSystem::ParkedCount() const {
    std::size_t count = 0;
    for (const auto& [kind, parked] : _parked) count += parked.size();
    return count;
}

int CAnimationSystem::CreateAnimationId() {
    // Parked atoms are checked as well, because they can outlast the animation they wait for; a
    // reused id would release them under the wrong parent.
    const auto inUse = [this](int id) {
        if (_pendingAnimations.count(id) > 0 || _animationsById.count(id) > 0) return true;
        for (const auto& [kind, parked] : _parked)
            for (const auto& p : parked)
                if (p.parentId == id) return true;
        return false;
    };
    int id = 0;
    do {
        id = engine::Random::Range(1, INT_MAX);
    } while (inUse(id));
    // Reserves the id before anything is counted under it. The text is a placeholder until
    // SetAnimationLabel replaces it.
    _pendingAnimations[id] = "none";
    return id;
}

engine::GameObject* CAnimationSystem::PetObject(const std::string& slotKey) const {
    return BattleView ? BattleView->PetObject(slotKey) : nullptr;
}

void CAnimationSystem::ResetCurrents() {
    CurrentTargets.clear();
    CurrentSkillTarget.clear();
}

engine::Coroutine CAnimationSystem::ProcessTooLongAnimations() {
    const engine::AliveGuard alive(this);
    // The wait gets its full time even if the last atom was played long ago; PlayAtom then moves
    // the start on. With atoms played 0, 4 and 8 s into the wait, the cut comes just after 13 s.
    _lastAnimationStart = Now();
    while (_animationsInProgress > 0) {
        if (Now() - _lastAnimationStart > TOO_LONG_ANIMATIONS) {
            std::string pending;
            for (const auto& [id, label] : _pendingAnimations)
                pending += std::to_string(id) + ":" + label + "\n";
            // Whatever was cut off is forgotten whole, so a late End for it counts nothing.
            _parked.clear();
            _pendingAnimations.clear();
            _animationsById.clear();
            _animationsInProgress = 0;
            engine::Debug::LogError("Too long, skip animations: " + pending);
        }
        co_await engine::WaitForEndOfFrame{};
        if (!alive) co_return;
    }
}

// Duplicates are kept on purpose: two children waiting for End give End twice, and each entry
// releases one of them.
std::vector<AtomTriggerType> CAnimationSystem::CollectChildTriggers(const Atoms::Base& atom) {
    std::vector<AtomTriggerType> kinds;
    for (const auto& child : atom.ChildAtoms)
        if (child->TriggerType != AtomTriggerType::Instant) kinds.push_back(child->TriggerType);
    if (atom.TriggerType != AtomTriggerType::Instant) kinds.push_back(atom.TriggerType);
    return kinds;
}

void CAnimationSystem::SetPlayStep(AtomType type, PlayStep step) {
    if (step)
        _playSteps[type] = std::move(step);
    else
        _playSteps.erase(type);
}

void CAnimationSystem::SetAnimationLabel(int animationId, std::string label) {
    // With IgnoreAnimations no End reaches CountEnd, so no End would remove the label again.
    if (IgnoreAnimations) return;
    _pendingAnimations[animationId] = std::move(label);
}

// One caster can have several ids at once. CountEnd removes an id when its last atom ends.
void CAnimationSystem::AddPendingSkill(const std::string& casterSlotKey, int animationId) {
    _pendingSkills[casterSlotKey].push_back(animationId);
}
