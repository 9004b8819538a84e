#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/MEventsResponse.h"
#include "battle/atoms/Base.h"
#include "battle/atoms/RewardAtom.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassBattleScrolls.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassSkills.h"
#include "net/api/SubclassSlot.h"
#include "rx/Event.h"

class IBattleView;


// The battle scene's atom player. It plays one batch of top-level atoms at a time, in
// order; an atom that waits for a moment of its parent's animation is parked until the
// creature's state machine fires that trigger with the parent's animation id; the next
// top-level atom starts once every animation has ended, or 5 s after the last atom was
// played (the stall guard). What playing one atom shows is its type's play step.
class CAnimationSystem : public engine::MonoBehaviour {
public:
    using AtomPtr = std::shared_ptr<Atoms::Base>;
    // The type-specific part of playing one atom, under its animation id.
    using PlayStep = std::function<void(const AtomPtr& atom, int animationId)>;

    // What a played atom tells the battle screen; each event gets a record of its own, which
    // its receivers share and may keep.
    struct ScrollInfo {
        SubclassSlot Target;
        std::string Id;
    };
    struct DamageInfo {
        std::string Id;
        SubclassSlot Target;
        int Value = 0;
        std::string ValueText;
        std::string Type;
        bool IsCritical = false;
    };
    struct HealInfo {
        SubclassSlot Target;
        int Value = 0;
        std::string Id;
    };
    struct EffectAddInfo {
        SubclassSlot Target;
        std::string Id;
        int Uid = 0;
        std::string Type;
        std::string Category;
        int Count = 0;
        int Turns = 0;
        std::string Icon;
        bool Stacked = false;
        std::vector<SubclassDescription> Description;
    };
    struct EffectEndInfo {
        SubclassSlot Target;
        int Uid = 0;
    };
    struct MissInfo {
        SubclassSlot Target;
        std::string Message;
    };

    static constexpr float DELAY_FOR_END_BATTLE = 2.0f;
    // Game seconds without a new atom after which the animations in progress are cut off.
    static constexpr float TOO_LONG_ANIMATIONS = 5.0f;

    // The player of the battle scene (the newest one awake); null once that scene is gone.
    static CAnimationSystem* Instance() { return _instance.Get(); }

    // For the skill or scroll being played: the slot keys of its hits' targets by hit id,
    // in child order.
    std::map<std::string, std::vector<std::string>> CurrentTargets;
    // Slot key of the main target of the skill or scroll being played; empty otherwise.
    std::string CurrentSkillTarget;
    // While true no further top-level atom is taken from the queue.
    bool Pause = false;
    // Releases every waiting child at once and stops counting ends; nothing sets it.
    bool IgnoreAnimations = false;
    // The battle screen, set on the scene object; gives the pets' objects by slot key.
    engine::Ref<IBattleView> BattleView;

    rx::Event<> OnStartBattle;
    rx::Event<> OnRestartBattle;
    rx::Event<int, bool> OnEndBattle;       // winner, isSurrender
    rx::Event<int, bool> OnTurn;            // userId, callCallback (always true)
    rx::Event<int, int, int> OnChangeMana;  // userId, mana, maxMana
    rx::Event<const std::string&> OnPlayerTurnEnd;
    rx::Event<const std::string&> OnSplash;
    rx::Event<bool> OnChangeSpellBookState;
    rx::Event<const std::shared_ptr<Atoms::RewardAtom>&> OnReward;
    rx::Event<int, const std::vector<SubclassBattleScrolls>&, const std::vector<SubclassSkills>&>
        OnUpdateControls;
    rx::Event<int, int> OnMultiplayerTurnTimer;  // value, max
    rx::Event<const std::vector<SubclassBattleCreatures>&> OnChangeBattleCreaturesCharacters;
    // Raised by the play steps, for an atom at any depth.
    rx::Event<const std::string&, const std::string&, int> OnSkillUsed;  // petId, abilityId, animationId
    rx::Event<const std::shared_ptr<ScrollInfo>&, int> OnScrollUsed;     // info, animationId
    rx::Event<const std::shared_ptr<DamageInfo>&> OnReceiveDamage;
    rx::Event<const std::shared_ptr<HealInfo>&> OnReceiveHeal;
    rx::Event<const std::shared_ptr<EffectAddInfo>&> OnEffectAdd;
    rx::Event<const std::shared_ptr<EffectAddInfo>&> OnEffectModify;
    rx::Event<const std::shared_ptr<EffectEndInfo>&> OnEffectEnd;
    rx::Event<const SubclassSlot&, const std::string&> OnDispel;  // targetId, abilityId
    rx::Event<const SubclassSlot&, int> OnPetDead;                // petSlotId, animationId
    rx::Event<const std::shared_ptr<MissInfo>&> OnMissMessage;
    rx::Event<const SubclassBattleCreatures&> OnReplacePet;
    rx::Event<const BattleBattleOnConnectResponse&> OnReplayBattleOnConnect;
    rx::Event<const AtomPtr&> OnAtomPlayed;
    rx::Event<> OnAtomsPlayed;

    // Makes the batch the queue, replacing any previous one.
    void EnqueueAtoms(MEventsResponse::AtomList atoms);
    void ClearAtoms();
    // Plays the queue to its end, then raises OnAtomsPlayed and calls the callback. The
    // caller starts it on its own object.
    engine::Coroutine PlayAtoms(std::function<void()> callback = {});

    // The state machines' entry (also reached as the message "TriggerHandle" with the
    // name and the id): a failure is logged and the trigger is lost.
    void TriggerHandle(const std::string& triggerNameString, int animationId);
    // Counts an End, then releases the first atom parked for that kind under the id.
    void Trigger(Atoms::AtomTriggerType triggerType, int animationId);

    // Parks the atom, or plays it with its children.
    engine::Coroutine ProcessAtom(AtomPtr atom, int parentAnimationId);
    void PlayAtom(const AtomPtr& atom, int animationId);
    // Unique among the animations in progress and never 0, the parent id of the top level.
    int CreateAnimationId();
    void ResetCurrents();
    // The pet's scene object in the slot, null without a battle view or a pet there.
    engine::GameObject* PetObject(const std::string& slotKey) const;
    // Waits until no animation is in progress, or cuts them off after TOO_LONG_ANIMATIONS.
    engine::Coroutine ProcessTooLongAnimations();
    // The trigger kinds of the atom's waiting children, in child order, then its own.
    static std::vector<Atoms::AtomTriggerType> CollectChildTriggers(const Atoms::Base& atom);

    // The type-specific step for one atom type; an empty step removes it.
    void SetPlayStep(Atoms::AtomType type, PlayStep step);
    // The stall log's label of an animation in progress (not written under IgnoreAnimations).
    void SetAnimationLabel(int animationId, std::string label);
    // A caster's skill animation in progress, ended by an End for its id.
    void AddPendingSkill(const std::string& casterSlotKey, int animationId);
    const std::map<std::string, std::vector<int>>& PendingSkills() const { return _pendingSkills; }
    const std::map<int, std::string>& PendingAnimations() const { return _pendingAnimations; }
    int AnimationsInProgress() const { return _animationsInProgress; }
    std::size_t ParkedCount() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    struct ParkedAtom {
        AtomPtr atom;
        int parentId = 0;
    };

    void Park(const AtomPtr& atom, int parentAnimationId);
    void CountEnd(int id);
    // Raises the top-level event of an atom that only raises events; false for the others.
    bool RaiseTopLevelEvent(const AtomPtr& atom);

    static inline engine::Ref<CAnimationSystem> _instance;

    int _animationsInProgress = 0;
    // Played atoms not yet ended, per animation id: an End for an id with none left (a
    // repeat, or one the stall guard cut off) counts nothing.
    std::map<int, int> _animationsById;
    std::deque<AtomPtr> _atoms;
    double _lastAnimationStart = 0.0;
    std::map<int, std::string> _pendingAnimations;
    std::map<std::string, std::vector<int>> _pendingSkills;
    // Per trigger kind, the parked atoms with their parent ids, first parked first.
    std::map<Atoms::AtomTriggerType, std::deque<ParkedAtom>> _parked;
    std::map<Atoms::AtomType, PlayStep> _playSteps;
};
