#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleEnding.h"
#include "battle/BattleTopic.h"
#include "battle/MEventsResponse.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassBattleScrolls.h"
#include "net/api/SubclassPlayerData.h"
#include "net/api/SubclassSkills.h"
#include "net/api/SubclassSlot.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

class BattleStartSequence;
class CAnimationSystem;
class FirstLookTarget;
class IBattleView;
class IPauseMenu;

// The battle session controller on the battle scene's object "Client". It joins the battle
// that MainServerService::BattleId names ("battle.battle_on_connect"), subscribes to its
// topic, has the view build the field through the hooks below, calls "battle.enter", and
// pumps the buffered batches of atoms into the atom player, one per frame while the player
// is idle and only once the view has placed the teams (a rejoin's first batch may already
// hit them).
class BattlePresenter : public engine::MonoBehaviour {
public:
    // Client-data list of the enemy creature ids already shown with the first-look marker.
    static constexpr const char* SEE_PETS_TYPE = "SEE_PETS_TYPE";
    // The scene a restart loads again.
    static constexpr const char* BATTLE_SCENE = "Battle";

    // A step the view runs and then reports done; a second report is ignored.
    using Continuation = std::function<void()>;
    using Creatures = std::vector<SubclassBattleCreatures>;
    using Scrolls = std::vector<SubclassBattleScrolls>;
    using Skills = std::vector<SubclassSkills>;

    // The view's hooks, set when it is created. Each starts as an empty handler, and one the
    // view clears (null) is skipped: neither calls its continuation.
    rx::Event<const std::vector<std::string>&, const Continuation&> OnLoadTemplates;
    std::function<void(const Creatures& own, const Creatures& opponent, const Scrolls& ownScrolls,
                       Continuation done)>
        InstantiateTeamsCallback = [](const Creatures&, const Creatures&, const Scrolls&, Continuation) {};
    std::function<void(const std::string& arena, Continuation done)> LoadMapCallback = [](const std::string&,
                                                                                          Continuation) {};
    std::function<void()> ShowMapCallback = [] {};
    std::function<void(int userId, int mana, int manaMax)> ChangeManaCallback = [](int, int, int) {};
    std::function<void(bool isOwnTurn)> TurnCallback = [](bool) {};
    rx::Event<const Creatures&, const Creatures&> OnUpdatePets;
    rx::Event<const std::string&> OnServerSideError;
    std::function<void()> RestartBattleCallback = [] {};
    // The turn as the view shows it: the skill buttons accepting drags, the usable scrolls
    // and skills, the spell book, and a player's turn over (no creature information, no
    // history interaction, the skill buttons hidden).
    std::function<void(bool isActive)> SetAbilitiesActiveCallback = [](bool) {};
    std::function<void(const Scrolls& scrolls, const Skills& skills)> UpdateControlsCallback = [](const Scrolls&,
                                                                                                   const Skills&) {};
    std::function<void(bool isVisible)> SetSpellBookVisibleCallback = [](bool) {};
    std::function<void()> PlayerTurnEndCallback = [] {};
    // Aiming as the view shows it: the targets of the skill picked up (none and no caster
    // when it is put down), no targets at all, and the targets of the chosen scroll.
    std::function<void(const std::vector<SubclassSlot>& targets, const std::optional<SubclassSlot>& caster,
                       bool isSimpleMode)>
        HighlightTargetsCallback = [](const std::vector<SubclassSlot>&, const std::optional<SubclassSlot>&, bool) {};
    std::function<void()> DisableTargetsCallback = [] {};
    std::function<void(const std::vector<SubclassSlot>& targets)> ChooseScrollTargetCallback =
        [](const std::vector<SubclassSlot>&) {};
    // The arena of the battle's connect reply; absent until that reply has arrived.
    std::optional<std::string> Arena;

    // The player's own user id, taken when the scene starts.
    int UserId() const { return _userId; }
    // The reply's "multiplayer"; false until the reply has arrived.
    bool IsMultiplayer() const { return _initializeResponse && _initializeResponse->Multiplayer; }

    // Continues the join with the connect reply.
    void BattleOnConnectInitializeHandle(const BattleBattleOnConnectResponse& response);
    // The server confirmed the topic subscription: the field is built.
    void SubscribedToBattle();
    // The atom player's callback at the end of a batch.
    void AnimationSystemAllPlayed();
    // The player's choices. A skill is picked up (caster given) or put down; dropped on a
    // target (none: its first allowed one) or used in simple mode; a scroll is chosen, then
    // its target. The server's refusal of a use is raised as OnServerSideError.
    void HighlightTargetsHandle(const std::optional<SubclassSlot>& casterSlot, int skillIndex, bool isSimpleMode);
    void AbilityUsedOnTargetHandle(const std::optional<SubclassSlot>& target);
    void AbilityUsedHandle();
    void ScrollPressed(const std::string& scrollId);
    void ScrollTargetPressed(const SubclassSlot& target);
    // Ends the player's turn; `callback` gets true once the server took it, false otherwise.
    void EndTurnRequest(std::function<void(bool)> callback);

    // The turn-level atoms, as the atom player reports them.
    void TurnHandle(int userId, bool callCallback);
    void ChangeManaHandle(int userId, int mana, int manaMax);
    void PlayerTurnEndHandle(const std::string& userId);
    void OnUpdateControlsHandle(int userId, const Scrolls& scrollsInfos, const Skills& skillsInfos);
    void ReplacePetHandle(const SubclassBattleCreatures& pet);
    void ChangeSpellBookStateHandle(bool isEnabled);
    // Resets the field, leaves the topic and loads "Battle" again; runs once per scene,
    // whether the restart's answer or the server's restart atom comes first.
    void RestartBattleHandle();
    // The pause menu's restart and leave. Either one that failed can be tried again; it goes
    // on from the step that failed.
    void RestartHandle();
    void ExitHandle();
    // Opens the pause menu as a window (level 0, not modal): the pause button, and the back
    // key while no window is open.
    void OnClickSettings();
    // The end of the battle and the way back (BattleEnding).
    void EndBattleHandle(int winner, bool isSurrender);
    void OnRewardHandle(const BattleEnding::Reward& atom);
    void LoadLastScene();
    const BattleEnding& Ending() const { return *_ending; }

    // The start of the battle and the tutorial splashes (BattleStartSequence).
    void StartBattleHandle();
    void LoadingScreenHiddenHandle();
    void SplashHandle(const std::string& splashId);
    // Null before the scene starts.
    BattleStartSequence* StartSequence() const { return _startSequence.get(); }

    // The own side and the opponent's in the connect reply; null without it.
    const SubclassPlayerData* OwnData() const;
    const SubclassPlayerData* OpponentData() const;

    // The own skills usable now; absent until the first own controls.
    const std::optional<Skills>& CurrentSkillsInfos() const { return _currentSkillsInfos; }
    const Scrolls& CurrentScrollsInfos() const { return _currentScrollsInfos; }

    // What the pump holds and does, for the screen and for tests.
    std::size_t BufferedBatches() const { return _eventsBuffer.size(); }
    bool PlayMode() const { return _playMode; }
    bool TeamsInstantiated() const { return _teamsInstantiated; }
    const std::optional<BattleBattleOnConnectResponse>& InitializeResponse() const { return _initializeResponse; }
    // The reply's story lines shown at that time ("start", "win"), in order; none before the reply.
    std::vector<SubclassDialogs> Dialogs(std::string_view showTime) const;
    // The battle topic, null before the connect reply.
    const BattleTopic* Topic() const { return _topic.get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class BattleEnding;

    // A step's continuation that runs `next` once, and only while this presenter lives.
    Continuation Once(std::function<void(BattlePresenter&)> next);
    void ConnectFailed(const std::exception_ptr& error);
    void ShowFailure(const std::exception_ptr& error);
    void TeamsInstantiatedHandle();
    void MapLoadedHandle();
    void LeaveTopic();
    void JoinAtomPlayer();
    void JoinView();
    // The own usable skill of the caster's slot with that index; null when there is none.
    const SubclassSkills* SkillEntry(const SubclassSlot& caster, int skillIndex) const;
    // A refused skill or scroll use for the view; any other failure in the error window.
    void UseFailed(const std::exception_ptr& error);
    void JoinPauseMenu();
    using Step = std::function<void(BattlePresenter&)>;
    using Failure = std::function<void(const std::exception_ptr&)>;
    // Shows the loading screen, then runs `next` while this presenter lives; a failure goes
    // to `failed`.
    void AfterLoadingScreen(Step next, Failure failed);
    // Leaves the topic, then runs `next` once the server confirmed; a failure goes to `failed`.
    void LeaveTopicThen(Step next, Failure failed);
    // The restart's last step: the topic left, then "Battle" loaded again.
    void ReloadBattle();
    // A refusal for the player in the message box, `answered` once it is closed; false (and
    // nothing shown) for any other failure or without a message box.
    static bool ShowRefusal(const std::exception_ptr& error, std::function<void()> answered);
    CAnimationSystem* AnimationSystem() const;

    engine::Ref<IBattleView> _battleView;
    std::deque<MEventsResponse> _eventsBuffer;
    std::optional<BattleBattleOnConnectResponse> _initializeResponse;
    bool _playMode = false;
    // Set when the view reports the teams placed; the pump waits for it.
    bool _teamsInstantiated = false;
    int _userId = 0;
    Scrolls _currentScrollsInfos;
    std::optional<Skills> _currentSkillsInfos;
    std::optional<SubclassSlot> _currentAttacker;
    int _currentSkillIndex = 0;
    std::string _currentScrollId;
    // The aiming surface: active exactly while a skill is dragged.
    engine::Ref<engine::Collider> _raycastCollider;
    // The restart of this scene has begun: its second trigger changes nothing.
    bool _restarting = false;
    // The restart's topic could not be left; the player's next restart tries that again.
    bool _restartFailed = false;
    rx::CompositeDisposable _playerHandlers;
    rx::CompositeDisposable _pauseMenuHandlers;
    rx::CompositeDisposable _viewHandlers;
    std::shared_ptr<BattleTopic> _topic;
    engine::Ref<IPauseMenu> _pauseMenu;
    engine::Ref<FirstLookTarget> _firstLookTarget;
    // The PvP intro's object; the start waits for it to become inactive.
    engine::Ref<engine::GameObject> _pvpIntro;
    std::shared_ptr<BattleStartSequence> _startSequence;
    // Once the battle cannot go on (a refused join, a failed stream, the connection gone),
    // nothing more is built, played or ended.
    bool _stopped = false;
    std::unique_ptr<BattleEnding> _ending = std::make_unique<BattleEnding>(*this);
};
