#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/CAnimationSystem.h"
#include "battle/IBattleView.h"
#include "battle_view/CreatureBattleCharacterPresenter.h"
#include "battle_view/PoppingTextLines.h"
#include "battle_view/SpellBookState.h"
#include "battle_view/VPets.h"
#include "battle_view/VReward.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"
#include "engine/math/Vector3.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassBattleScrolls.h"
#include "net/api/SubclassDialogs.h"
#include "net/api/SubclassSkills.h"
#include "net/api/SubclassSlot.h"
#include "net/api/SubclassStatusEffects.h"
#include "net/api/SubclassUser.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

class BattleFsmEvents;
class ButtonsPresenter;
class BattlePresenter;
class CBattleHistory;
class ChoosingTarget;
class PetView;
class PetsInfos;
class TurnStatus;
class UserPresenter;
class VBattleHistory;
class VSpellBook;
class VSpellBookButton;

// The battle scene's view. The battle controller hands it the templates to preload, the two
// teams with the player's scrolls and the arena, each with a continuation it calls when its
// step is done; it then shows the field. The atom player's events become what the player
// sees: state-machine events, floating texts, plate changes, death sounds, replacements.
// Every handler may end the scene under itself, so each one stops when the view is gone.
class Battle : public IBattleView {
public:
    using Creatures = std::vector<SubclassBattleCreatures>;
    using Scrolls = std::vector<SubclassBattleScrolls>;
    using Continuation = std::function<void()>;

    static constexpr const char* RATE_US_PVP_WON = "RATE_US_PVP_WON";
    static constexpr const char* RATE_US_PVP_WIN_SHOWED = "RATE_US_PVP_WIN_SHOWED";
    static constexpr const char* PETS_PATH = "Assets/ResourcesNotEmbeded/Pets/{0}/{0}";
    static constexpr const char* EFFECTS_PATH = "Assets/ResourcesNotEmbeded/Pets/{0}/effects";
    static constexpr const char* SCROLLS_PATH = "Assets/ResourcesNotEmbeded/Scrolls Effects/{0}/{0}";
    static constexpr const char* ARENA_PATH = "Assets/ResourcesNotEmbeded/Battle Scenes/{0}/{0}";
    static constexpr const char* COMMON_EFFECTS = "common";
    static constexpr const char* TURN_SOUND = "KestromAudio / Turn";
    static constexpr const char* SPELL_BOOK_OPEN_SOUND = "KestromAudio / SpellBookOpen";

    // Own turns started in this battle; 0 for every new view and every restart.
    static inline int TurnNumber = 0;
    // The mission of the battle being played; the start-up empties it.
    static inline std::string MissionId;
    // Read by the in-battle tutorials: the turn number before counting up, and MissionId.
    static inline rx::Event<int, const std::string&> OnTutorialTurn;
    static inline rx::Event<int> OnTurnAnimationsPlayed;
    static inline rx::Event<> OnSpellBookActivated;
    static inline rx::Event<> OnScrollChoosed;

    // The skill bar's aiming, as the bar reports it: (caster slot, skill index, simple mode)
    // while a skill is aimed, (none, ButtonsPresenter::NO_SKILL_INDEX, false) when it ends.
    rx::Event<const std::optional<SubclassSlot>&, int, bool> OnHighlightTargets;

    // `_petsContainer`: the creature views by slot key.
    engine::Ref<VPets> PetsViewsContainer;

    // The controller's turn actions the view asks for; unset ones are skipped.
    std::function<void(const std::string& scrollId)> ScrollPressedCallback;
    std::function<void(const SubclassSlot& target)> ScrollTargetPressedCallback;
    // Ends the turn; the controller answers true once accepted, false once a refusal or a
    // failure has been shown.
    std::function<void(std::function<void(bool success)> answer)> EndTurnRequestCallback;
    // Shows a tapped creature's characteristics in place of the scene's panel
    // (`_charatecterPresenter`), when set.
    std::function<void(const SubclassBattleCreatures& creature)> ShowCharactersCallback;

    // The player's side of a turn, called by the battle controller.
    void TurnHandle(bool isTurn);
    void ChangeManaHandle(int userId, int mana, int maxMana);
    void UpdateControls(const std::vector<SubclassBattleScrolls>& scrollsInfos,
                        const std::vector<SubclassSkills>& skillsInfos);
    void SetAbilitiesActive(bool isActive);
    void HideSkillButtons() override;
    void SetSpellBookVisible(bool isVisible);
    void HighlightTargets(const std::vector<SubclassSlot>& possibleTargets, const std::optional<SubclassSlot>& caster,
                          bool isSimpleMode);
    void DisableTargets();
    void ChooseScrollTarget(const std::vector<SubclassSlot>& possibleTargets);
    // The book button is enabled again once the lines are done.
    rx::Observable<rx::Unit> ShowDialogsRoutine(const std::optional<std::vector<SubclassDialogs>>& dialogs,
                                                std::function<void()> callback) override;
    rx::Observable<rx::Unit> ShowSurrenderRoutine() override;
    // Null without its template.
    VReward* CreateRewardWindow(bool isWinner, std::function<void()> callback) override;

    // The player's actions on the screen.
    void HighlightManaHandle(int value);
    void EndTurnHandle();
    void ScrollChoosedHandle(const std::string& scrollId);
    void ButtonsHighlightTargetsHandle(const std::optional<SubclassSlot>& caster, int skillIndex, bool isSimpleMode);
    void CreatureOverHandle(bool isOver, const SubclassSlot& slot);
    void CreatureTargetedHandle(const SubclassSlot& target);
    void CreaturePressedHandle(const SubclassSlot& slot);
    void ScrollCreaturePressedHandle(const SubclassSlot& targetInfo);
    void SpellsBookPressedHandle();

    void CreateTargetMarker(PetView& petView);
    static void DestroyTargetMarker(PetView& petView);
    bool ScrollChoosingMode() const { return _scrollChoosingMode; }

    void SetupPlayers(const std::optional<SubclassUser>& usersInfo, int userPosition,
                      const std::optional<SubclassUser>& opponentInfo, int opponentPosition) override;
    engine::Vector3 GetDefaultPetPosition(bool yourTeam, int slotId) const override;
    void SetMissionId(const std::string& missionId) override { MissionId = missionId; }
    const std::string& GetMissionId() const override { return MissionId; }
    engine::GameObject* PetObject(const std::string& slotKey) const override;
    bool IsPetInfoAllowed() const { return _isPetInfoAllowed; }
    void SetIsPetInfoAllowed(bool value);

    // The building steps, in the controller's order.
    void OnLoadTemplatesHandle(const std::vector<std::string>& templates, const Continuation& callback);
    void InstantiateTeamsHandle(const Creatures& selfTeam, const Creatures& opponentTeam, const Scrolls& scrolls,
                                Continuation completeCallback);
    void LoadMapHandle(const std::string& arena, Continuation completeCallback);
    void ShowMapHandle();
    void RestartBattleHandle();
    void InstantiatePet(const SubclassBattleCreatures& pet, const engine::GameObject* petTemplate, bool isFriendly,
                        const engine::Vector3& position, bool isChange);
    void ServerSideErrorHandle(const std::string& error);

    // The atom player's events.
    void EffectAddHandle(const CAnimationSystem::EffectAddInfo& effectInfo);
    void EffectAddHandle(const SubclassSlot& slot, const SubclassStatusEffects& effectInfo);
    void EffectModifyHandle(const CAnimationSystem::EffectAddInfo& effectInfo);
    void EffectEndHandle(const CAnimationSystem::EffectEndInfo& effectInfo);
    void SkillUsedHandle(const std::string& petId, const std::string& abilityId, int animationId);
    void ReceiveDamageHandle(const CAnimationSystem::DamageInfo& damageInfo);
    void ReceiveHealHandle(const CAnimationSystem::HealInfo& healInfo);
    void PetDeadHandle(const SubclassSlot& petSlotId, int animationId);
    void DispelHandle(const SubclassSlot& targetId, const std::string& abilityId);
    void ScrollUsedHandle(const CAnimationSystem::ScrollInfo& info, int animationId);
    void MissMessageHandle(const CAnimationSystem::MissInfo& missMessage);
    void ReplacePetHandle(const SubclassBattleCreatures& pet);
    void MultiplayerTurnTimerHandle(int value, int max);
    void OnChangeBattleCreaturesCharacters(const Creatures& characters);
    void TurnAnimationsPlayedHandle();
    void OnUpdatePetsHandle(const Creatures& selfTeam, const Creatures& opponentTeam);

    VPoppingText* ShowPoppingText(engine::Transform* point, const std::string& message,
                                  const std::optional<std::string>& damageType, bool healing, bool isCritical);
    void AddEffectObject(int uid, engine::GameObject* effect);

    // What the view holds, for the screen and for tests.
    const std::map<std::string, engine::Ref<engine::GameObject>>& PreloadedPets() const { return _preloadedPets; }
    const std::map<std::string, engine::Ref<engine::StateMachine>>& EffectsFsms() const { return _effectsFsms; }
    const std::map<std::string, engine::Ref<engine::StateMachine>>& ScrollsFsms() const { return _scrollsFsms; }
    const Creatures& SelfTeam() const { return _selfTeam; }
    const Creatures& CurrentBattleCreaturesCharacters() const { return _currentBattleCreaturesCharacters; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ListenToPlayer(CAnimationSystem& player);
    void ListenToClient(BattlePresenter& client);
    void JoinTurnActions(BattlePresenter& client);
    void ListenToControls();
    // Taps on creatures go to the scroll's target choice, or to the creatures' details.
    void RouteCreatureTaps(bool toScroll);
    void LeaveScrollChoosing();
    // The own turn starts once the banner is gone.
    void StartOwnTurn();
    void EndTurnAnswered(bool success);
    void SetTurnAnimationsHook(bool hooked);
    PetView* PetAt(const SubclassSlot& slot) const;
    void SetupHistory();
    rx::Observable<rx::Unit> PreloadPet(const std::string& name);
    rx::Observable<rx::Unit> InstantiateEffects(const std::string& name);
    rx::Observable<rx::Unit> LoadScrolls(const Scrolls& scrolls);
    void InstantiateTeams(const Creatures& selfTeam, const Creatures& opponentTeam);
    void AdvanceProgress();
    // The creature's view in the slot; a slot with none is logged and the caller skips.
    PetView* Pet(const std::string& slotKey, const char* forWhat) const;
    void RefreshTeam(const Creatures& team, bool isSelf);
    void DestroyEffectObjects();
    // Ends the battle's building with the error window.
    void Fail(const std::exception_ptr& error);
    // The effect and scroll machines as the event relay sends to them.
    void SyncRelay();
    // The event relay, reading the creatures' registry and the atom player as they are now.
    BattleFsmEvents* Relay();

    engine::Ref<BattlePresenter> _client;
    engine::Ref<CAnimationSystem> _animationSystem;
    engine::Ref<ButtonsPresenter> _buttons;
    engine::Ref<VSpellBook> _spellBook;
    engine::Ref<VSpellBookButton> _spellBookButton;
    engine::Ref<ChoosingTarget> _lineRenderer;
    engine::Ref<engine::GameObject> _targetMarker;
    engine::Ref<engine::GameObject> _yourTurnTemplate;
    engine::Ref<engine::GameObject> _dialogsTemplate;
    engine::Ref<engine::GameObject> _rewardTemplate;
    engine::Ref<PetsInfos> _petsInfos;
    engine::Ref<VBattleHistory> _history;
    engine::Ref<CreatureBattleCharacterPresenter> _charatecterPresenter;
    engine::Ref<CBattleHistory> _historyModel;
    engine::Ref<TurnStatus> _turnStatus;
    engine::Ref<UserPresenter> _playerInfo;
    engine::Ref<UserPresenter> _opponentInfo;
    std::vector<engine::Ref<engine::Transform>> _defaultTeammatePositions;
    std::vector<engine::Ref<engine::Transform>> _defaultOpponentPositions;
    engine::Ref<engine::GameObject> _friendlyEffect;
    engine::Ref<engine::GameObject> _enemyEffect;
    engine::Ref<engine::GameObject> _friendlyEffectSelected;
    engine::Ref<engine::GameObject> _enemyEffectSelected;
    engine::Ref<engine::GameObject> _errorTemplate;
    // `_damageTextTemplate`, `_hpPoppingCont` and the lines per anchor.
    PoppingTextLines _poppingTexts;
    // Sends the state-machine events; on the view's own object.
    engine::Ref<BattleFsmEvents> _fsmEvents;

    std::map<std::string, engine::Ref<engine::GameObject>> _preloadedPets;
    std::map<std::string, engine::Ref<engine::StateMachine>> _effectsFsms;
    std::map<std::string, engine::Ref<engine::StateMachine>> _scrollsFsms;
    std::map<int, std::vector<engine::Ref<engine::GameObject>>> _effectsObjects;
    Creatures _selfTeam;
    Creatures _currentBattleCreaturesCharacters;
    bool _isPetInfoAllowed = true;
    bool _scrollChoosingMode = false;
    // The skills of the last controls: a refused use gives the buttons back their states.
    std::vector<SubclassSkills> _currentSkillsInfos;
    rx::Disposable _creatureTaps;
    rx::Disposable _turnAnimationsHook;
    // The banner's wait, tied to the view.
    rx::Disposable _bannerWait;

    rx::CompositeDisposable _playerHandlers;
    rx::CompositeDisposable _clientHandlers;
    rx::CompositeDisposable _controlsHandlers;
};
