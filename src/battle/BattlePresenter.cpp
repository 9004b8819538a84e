/*
 * Runs one battle from connecting to the server until its scene is left. The connect reply leads
 * to the topic join, then to templates, teams and map, each step passed on by a continuation that
 * runs once, and last to the enter request. Batches from the topic wait in a queue, from which
 * Update plays one at a time through the atom player. The player's actions go out as server
 * requests, while the result and the leave are handed to the ending object. A failure sets
 * _stopped, which halts the flow, and calls into views are followed by a check that the presenter
 * still lives.
 */
#include "battle/BattlePresenter.h"

#include <stdexcept>
#include <utility>

#include "battle/BattleStartSequence.h"
#include "battle/BattleTutorialHook.h"
#include "battle/CAnimationSystem.h"
#include "battle/FirstLookTarget.h"
#include "battle/IBattleView.h"
#include "battle/IPauseMenu.h"
#include "battle/MBattleHistoryHelper.h"
#include "core/audio/AudioService.h"
#include "core/caches/BattleCacheService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "net/MainServerService.h"
#include "net/api/ServerMessageException.h"
#include "net/api/ServerRequest.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/WindowsService.h"

void BattlePresenter::Awake() {
    // A connection that closes under the battle is shown once, with its reason.
    MainServerService::Instance()
        .OnCloseAsObservable()
        .First()
        .Subscribe(
            engine::WhileAlive(this, [](BattlePresenter& me, const std::string& reason) {
                // The reason is wrapped as an exception so that it takes the same road as a failed
                // request, which also stops the battle and clears its queue.
                me.ShowFailure(std::make_exception_ptr(std::runtime_error(reason)));
            }),
            [](std::exception_ptr) {})
        .AddTo(*this);
}

void BattlePresenter::Start() {
    engine::Resources::UnloadUnusedAssets();
    // The order matters: JoinView needs the view, and the start sequence below takes the view and
    // the pause menu as they are when it is made, so both must be found before it.
    _battleView = gameObject()->GetComponent<IBattleView>();
    JoinView();
    JoinAtomPlayer();
    JoinPauseMenu();
    _startSequence = std::make_shared<BattleStartSequence>(
        *this, BattleStartSequence::Scene{AnimationSystem(), _battleView, _pauseMenu, _firstLookTarget, _pvpIntro});
    // Kept for the turn and controls handlers, which compare the ids in atoms with it.
    _userId = MainServerService::UserId();
    MBattleHistoryHelper::Instance().ClearAll();
    // A replay stops here with its handlers joined: it sends no connect request and joins no
    // topic, so there is no connect reply for the rest of the class to read.
    if (BattleCacheService::Instance().IsReplay) return;

    ServerRequest::BattleBattleOnConnect(MainServerService::BattleId)
        .Subscribe(
            engine::WhileAlive(this, [](BattlePresenter& me, const BattleBattleOnConnectResponse& response) {
                // The battle may have been stopped while the request was on its way, for example
                // by a closed connection; the late reply is then dropped.
                if (me._stopped) return;
                try {
                    me.BattleOnConnectInitializeHandle(response);
                } catch (...) {
                    // An exception thrown while the reply is handled ends like a failed request,
                    // so a refusal still reaches the message box.
                    me.ConnectFailed(std::current_exception());
                }
            }),
            engine::WhileAlive(this, &BattlePresenter::ConnectFailed))
        .AddTo(*this);
}

void BattlePresenter::BattleOnConnectInitializeHandle(const BattleBattleOnConnectResponse& response) {
    _initializeResponse = response;
    Arena = response.Arena;
    // Company 0 with marker 0 gives "0_0", the id IsFirstBattle looks for, so this must come
    // before the exit button is decided below.
    if (_battleView)
        _battleView->SetMissionId(std::to_string(response.CompanyId) + "_" + std::to_string(response.MarkerId));
    // The first battle is the tutorial's: it cannot be left.
    if (_pauseMenu) {
        _pauseMenu->SetIsExitVisible(!_ending->IsFirstBattle());
        _pauseMenu->SetIsRestartVisible(response.CanRestartBattle);
    }
    // The mission is known: its tutorial, if it has one, hangs on the turns from the first on.
    {
        // Starting the hook may end the scene or stop the battle, and then no topic must be
        // joined.
        const engine::AliveGuard alive(this);
        BattleTutorialHook::Start();
        if (!alive || _stopped) return;
    }

    // A topic joined earlier is left first, so that one subscription fills the queue.
    LeaveTopic();
    _topic = BattleTopic::Join(
        MainServerService::BattleId,
        engine::WhileAlive(this, [](BattlePresenter& me, MEventsResponse batch) {
            // Only queued: a batch may arrive while the teams are still being built or another
            // batch is playing. Update takes them in the order they came.
            me._eventsBuffer.push_back(std::move(batch));
        }),
        engine::WhileAlive(this, [](BattlePresenter& me) {
            if (me._stopped) return;
            try {
                me.SubscribedToBattle();
            } catch (...) {
                me.ShowFailure(std::current_exception());
            }
        }),
        engine::WhileAlive(this, &BattlePresenter::ShowFailure));
}

void BattlePresenter::SubscribedToBattle() {
    if (!_initializeResponse) return;
    const SubclassPlayerData* own = OwnData();
    const SubclassPlayerData* opponent = OpponentData();
    // The join's callback catches this and shows it as a failure.
    if (!own || !opponent) throw std::runtime_error("[BattlePresenter] the battle's connect reply lacks a side");

    // A side without battle control gets an empty list, so pressing a scroll then finds no
    // targets.
    _currentScrollsInfos = own->BattleControl ? own->BattleControl->BattleScrolls : Scrolls{};
    // A battle decided before the join goes straight to its result.
    if (own->Lose || opponent->Lose) return _ending->DecidedHandle(own->Lose);

    if (_battleView) _battleView->SetupPlayers(own->User, own->PositionInElo, opponent->User, opponent->PositionInElo);
    MBattleHistoryHelper::Instance().Init(*_initializeResponse, false);
    // ReplacePetHandle tells the player's pets from the opponent's by this team id.
    if (_battleView) _battleView->TeamId = own->TeamId;

    // The continuations below may run much later, so they carry copies and not the pointers into
    // the connect reply, which another reply would replace.
    const Creatures ownCreatures = own->BattleCreatures;
    const Creatures opponentCreatures = opponent->BattleCreatures;
    const Scrolls scrolls = _currentScrollsInfos;
    const std::vector<std::string> prefabs = _initializeResponse->Prefabs;
    // The build goes on only when a listener calls the continuation. Several listeners, or one
    // that calls twice, still build the teams once.
    OnLoadTemplates.Raise(prefabs,
                          Once([ownCreatures, opponentCreatures, scrolls](BattlePresenter& presenter) {
                              if (presenter.InstantiateTeamsCallback)
                                  presenter.InstantiateTeamsCallback(
                                      ownCreatures, opponentCreatures, scrolls,
                                      presenter.Once([](BattlePresenter& p) { p.TeamsInstantiatedHandle(); }));
                          }));
}

void BattlePresenter::TeamsInstantiatedHandle() {
    // From here on Update may play batches, even while the map is still loading.
    _teamsInstantiated = true;
    if (const SubclassPlayerData* own = OwnData(); own && own->BattleControl) {
        const engine::AliveGuard alive(this);
        // Copied, because the handler's receivers may change the reply these lists live in.
        const SubclassBattleControl controls = *own->BattleControl;
        // The first controls take the same way as later updates. This also fills the usable skills
        // for the first time, as the join stored only the scrolls.
        OnUpdateControlsHandle(own->User.Uid, controls.BattleScrolls, controls.Skills);
        if (!alive || _stopped) return;
    }
    if (LoadMapCallback && _initializeResponse)
        LoadMapCallback(_initializeResponse->Arena, Once([](BattlePresenter& p) { p.MapLoadedHandle(); }));
}

void BattlePresenter::MapLoadedHandle() {
    const engine::AliveGuard alive(this);
    const bool entered = OwnData() && OwnData()->Enter;
    // The sides are copied, the player's own first, so the loop does not depend on the reply while
    // handlers run.
    std::vector<SubclassPlayerData> sides;
    for (const SubclassPlayerData* side : {OwnData(), OpponentData()})
        if (side) sides.push_back(*side);
    // The view's handler may end the scene.
    for (const auto& side : sides) {
        ChangeManaHandle(side.User.Uid, side.Mana, side.ManaMax);
        if (!alive || _stopped) return;
    }

    // Sent only after the teams and the map are in place and both sides' mana has been shown.
    ServerRequest::BattleEnter(MainServerService::BattleId)
        .Subscribe(
            engine::WhileAlive(this, [entered](BattlePresenter& me, const BaseResponse&) {
                // A player back in a battle sees the field at once; a new battle shows it
                // with its start sequence.
                if (entered && me.ShowMapCallback) me.ShowMapCallback();
            }),
            engine::WhileAlive(this, &BattlePresenter::ShowFailure))
        .AddTo(*this);
}

// Keeps the order of the reply and gives an empty list when no line has this show time or there is
// no reply yet.
std::vector<SubclassDialogs> BattlePresenter::Dialogs(std::string_view showTime) const {
    std::vector<SubclassDialogs> lines;
    if (!_initializeResponse) return lines;
    for (const SubclassDialogs& line : _initializeResponse->Dialogs)
        if (line.ShowTime == showTime) lines.push_back(line);
    return lines;
}

void BattlePresenter::ChangeManaHandle(int userId, int mana, int manaMax) {
    if (ChangeManaCallback) ChangeManaCallback(userId, mana, manaMax);
}

void BattlePresenter::Update() {
    if (_stopped) return;
    // Escape is ignored while any window is open, so the pause menu is not laid over another one.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !WindowsService::Instance().HasOpenWindow()) {
        const engine::AliveGuard alive(this);
        OnClickSettings();
        if (!alive || _stopped) return;
    }
    // A decided battle builds no field: its batches (the reward) play at once.
    if (_playMode || !(_teamsInstantiated || _ending->IsDecided()) || _eventsBuffer.empty()) return;
    CAnimationSystem* player = AnimationSystem();
    // The batch has not been taken from the queue yet, so without a player it waits and is tried
    // again in the next frame.
    if (!player) return;
    MEventsResponse batch = std::move(_eventsBuffer.front());
    _eventsBuffer.pop_front();
    // Set before the coroutine starts: if a batch were to finish at once, setting the flag
    // afterwards would leave it true and the queue would stand still for good.
    _playMode = true;
    player->EnqueueAtoms(std::move(batch.AnimationAtoms));
    StartCoroutine(player->PlayAtoms(engine::WhileAlive(this, &BattlePresenter::AnimationSystemAllPlayed)));
}

// Lets Update take the next batch. With three waiting, each call here makes room for one more, so
// two batches never overlap.
void BattlePresenter::AnimationSystemAllPlayed() { _playMode = false; }

void BattlePresenter::OnClickSettings() {
    if (_pauseMenu)
        WindowsService::Instance().ShowWindow(_pauseMenu->gameObject(), WindowsService::ZERO_LEVEL, false);
}

void BattlePresenter::OnDestroy() {
    // The handlers go first, so no event from the player, the menu or the view reaches the
    // presenter while the rest is taken down.
    _playerHandlers.Clear();
    _pauseMenuHandlers.Clear();
    _viewHandlers.Clear();
    if (_startSequence) _startSequence->Stop();
    LeaveTopic();
}

void BattlePresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_raycastCollider", _raycastCollider);
    visitor.Reference("_firstLookTarget", _firstLookTarget);
    visitor.Reference("_pvpIntro", _pvpIntro);
}

void BattlePresenter::JoinView() {
    if (!_battleView) return;
    _viewHandlers.Add(_battleView->OnAbilityWithTargetUsed.Add(
        engine::WhileAlive(this, &BattlePresenter::AbilityUsedOnTargetHandle)));
    _viewHandlers.Add(_battleView->OnLoadingScreenHidden.Add(
        engine::WhileAlive(this, &BattlePresenter::LoadingScreenHiddenHandle)));
}

// Team, slot and skill index must all match, since both teams may use the same slot id. The
// pointer leads into _currentSkillsInfos and holds only until the next controls update or pet
// replacement, so callers copy what they need before calling out.
const SubclassSkills* BattlePresenter::SkillEntry(const SubclassSlot& caster, int skillIndex) const {
    if (!_currentSkillsInfos) return nullptr;
    for (const SubclassSkills& entry : *_currentSkillsInfos)
        if (entry.Slot.TeamId == caster.TeamId && entry.Slot.SlotId == caster.SlotId && entry.SkillIndex == skillIndex)
            return &entry;
    return nullptr;
}

void BattlePresenter::HighlightTargetsHandle(const std::optional<SubclassSlot>& casterSlot, int skillIndex,
                                             bool isSimpleMode) {
    // A call without a caster ends the highlight but keeps the aim: AbilityUsedOnTargetHandle may
    // still need it, and clears it once it is spent.
    if (casterSlot) {
        _currentAttacker = casterSlot;
        _currentSkillIndex = skillIndex;
    }
    // Outside simple mode the collider is on while a caster is aiming and off again afterwards;
    // simple mode leaves it as it is.
    if (!isSimpleMode && _raycastCollider) _raycastCollider->gameObject()->SetActive(casterSlot.has_value());
    const engine::AliveGuard alive(this);
    if (casterSlot) {
        const SubclassSkills* entry = SkillEntry(*casterSlot, skillIndex);
        if (!entry) return;
        // A copy: the view's handler may replace the usable lists.
        const std::vector<SubclassSlot> targets = entry->Targets;
        if (HighlightTargetsCallback) HighlightTargetsCallback(targets, casterSlot, isSimpleMode);
        return;
    }
    // Without a caster the targets are switched off first, then the highlight is called with an
    // empty list to clear what it showed.
    if (DisableTargetsCallback) DisableTargetsCallback();
    if (alive && HighlightTargetsCallback) HighlightTargetsCallback({}, std::nullopt, false);
}

void BattlePresenter::AbilityUsedHandle() {
    const engine::AliveGuard alive(this);
    if (SetAbilitiesActiveCallback) SetAbilitiesActiveCallback(false);
    // No creature was chosen, so the method below picks the first target of the skill's entry.
    if (alive) AbilityUsedOnTargetHandle(std::nullopt);
}

void BattlePresenter::AbilityUsedOnTargetHandle(const std::optional<SubclassSlot>& target) {
    const engine::AliveGuard alive(this);
    // The view's event calls this method directly, so it locks the abilities itself. The player's
    // next controls update unlocks them.
    if (SetAbilitiesActiveCallback) SetAbilitiesActiveCallback(false);
    if (!alive || BattleCacheService::Instance().IsReplay || !_currentAttacker) return;
    const SubclassSkills* entry = SkillEntry(*_currentAttacker, _currentSkillIndex);
    if (!entry) return;
    std::optional<SubclassSlot> aim = target;
    // With usable targets in slots 2 and 4 and none chosen, slot 2 is taken; with an empty list no
    // request is sent. A chosen target is sent as it is, without a look at the list.
    if (!aim) {
        if (entry->Targets.empty()) return;
        aim = entry->Targets.front();
    }
    // The aim is spent: a simple-mode skill dropped on a creature also ends its drag as a use.
    const SubclassSlot caster = *_currentAttacker;
    _currentAttacker.reset();
    ServerRequest::BattleBattleSkillUse(MainServerService::BattleId, caster.SlotId, caster.TeamId, _currentSkillIndex,
                                        aim->SlotId, aim->TeamId)
        .Subscribe([](const BaseResponse&) {},
                   engine::WhileAlive(this, &BattlePresenter::UseFailed))
        .AddTo(*this);
}

void BattlePresenter::ScrollPressed(const std::string& scrollId) {
    if (BattleCacheService::Instance().IsReplay) return;
    // Kept for ScrollTargetPressed, which receives only the target and sends it with this id.
    _currentScrollId = scrollId;
    for (const SubclassBattleScrolls& entry : _currentScrollsInfos) {
        if (entry.ScrollId != scrollId) continue;
        // A copy, because the callback may bring new controls and replace the list this entry
        // belongs to.
        const std::vector<SubclassSlot> targets = entry.Targets;
        if (ChooseScrollTargetCallback) ChooseScrollTargetCallback(targets);
        return;
    }
}

void BattlePresenter::ScrollTargetPressed(const SubclassSlot& target) {
    const engine::AliveGuard alive(this);
    if (DisableTargetsCallback) DisableTargetsCallback();
    if (!alive) return;
    ServerRequest::BattleBattleScrollUse(MainServerService::BattleId, _currentScrollId, target.SlotId, target.TeamId)
        .Subscribe([](const BaseResponse&) {},
                   engine::WhileAlive(this, &BattlePresenter::UseFailed))
        .AddTo(*this);
}

// A refusal carries a text for the player and goes out through OnServerSideError; the empty
// catch-all lets every other error fall through to the failure window. _stopped stays as it is, so
// the battle goes on after a refused skill or scroll.
void BattlePresenter::UseFailed(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ServerMessageException& refusal) {
        OnServerSideError.Raise(LocalizationService::Instance().GetDescriptions(refusal.UserMessageForLocalize));
        return;
    } catch (...) {
    }
    ServerRequestChain::ShowFailure(error);
}

// The callback gets true when the server accepts the end of the turn and false when it does not.
// It is not called if disabling the targets ended the presenter.
void BattlePresenter::EndTurnRequest(std::function<void(bool)> callback) {
    const engine::AliveGuard alive(this);
    if (DisableTargetsCallback) DisableTargetsCallback();
    if (!alive) return;
    // Accepts an empty callback and is copied into each handler below, so it refers to nothing of
    // this call.
    auto answer = [callback = std::move(callback)](bool taken) {
        if (callback) callback(taken);
    };
    ServerRequest::BattleBattleTurnEnd(MainServerService::BattleId)
        .Subscribe([answer](const BaseResponse&) { answer(true); },
                   [answer](std::exception_ptr error) {
                       // For a refusal the false answer waits until the player has closed the
                       // message box; for other errors it follows right after the failure is
                       // shown.
                       if (ShowRefusal(error, [answer] { answer(false); })) return;
                       ServerRequestChain::ShowFailure(error);
                       answer(false);
                   })
        .AddTo(*this);
}

void BattlePresenter::JoinAtomPlayer() {
    CAnimationSystem* player = AnimationSystem();
    if (!player) return;
    // The player may be the shared instance and not a component of this object, so its handlers
    // are collected here and taken off in OnDestroy.
    _playerHandlers.Add(player->OnTurn.Add(engine::WhileAlive(this, &BattlePresenter::TurnHandle)));
    _playerHandlers.Add(
        player->OnPlayerTurnEnd.Add(engine::WhileAlive(this, &BattlePresenter::PlayerTurnEndHandle)));
    _playerHandlers.Add(
        player->OnChangeMana.Add(engine::WhileAlive(this, &BattlePresenter::ChangeManaHandle)));
    _playerHandlers.Add(
        player->OnRestartBattle.Add(engine::WhileAlive(this, &BattlePresenter::RestartBattleHandle)));
    _playerHandlers.Add(
        player->OnUpdateControls.Add(engine::WhileAlive(this, &BattlePresenter::OnUpdateControlsHandle)));
    _playerHandlers.Add(
        player->OnReplacePet.Add(engine::WhileAlive(this, &BattlePresenter::ReplacePetHandle)));
    _playerHandlers.Add(player->OnChangeSpellBookState.Add(
        engine::WhileAlive(this, &BattlePresenter::ChangeSpellBookStateHandle)));
    _playerHandlers.Add(player->OnEndBattle.Add(engine::WhileAlive(this, &BattlePresenter::EndBattleHandle)));
    _playerHandlers.Add(player->OnReward.Add(engine::WhileAlive(this, &BattlePresenter::OnRewardHandle)));
    _playerHandlers.Add(
        player->OnStartBattle.Add(engine::WhileAlive(this, &BattlePresenter::StartBattleHandle)));
    _playerHandlers.Add(player->OnSplash.Add(engine::WhileAlive(this, &BattlePresenter::SplashHandle)));
}

// The menu is found by object names: "Canvas2", then its child "PauseMenu". If either or the
// component is missing, _pauseMenu stays null and the battle runs without a menu.
void BattlePresenter::JoinPauseMenu() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas2");
    engine::Transform* menuObject = canvas ? canvas->transform()->Find("PauseMenu") : nullptr;
    IPauseMenu* menu = menuObject ? menuObject->gameObject()->GetComponent<IPauseMenu>() : nullptr;
    if (!menu) return;
    _pauseMenu = menu;
    _pauseMenuHandlers.Add(
        menu->ActionClickRestart().Add(engine::WhileAlive(this, &BattlePresenter::RestartHandle)));
    _pauseMenuHandlers.Add(
        menu->ActionClickExit().Add(engine::WhileAlive(this, &BattlePresenter::ExitHandle)));
}

void BattlePresenter::TurnHandle(int userId, bool callCallback) {
    // The callback is told whether the turn is the player's: for player 7, user 7 gives true and
    // user 12 false. An atom with callCallback unset tells nobody.
    if (callCallback && TurnCallback) TurnCallback(userId == _userId);
}

void BattlePresenter::PlayerTurnEndHandle(const std::string&) {
    if (PlayerTurnEndCallback) PlayerTurnEndCallback();
}

void BattlePresenter::OnUpdateControlsHandle(int userId, const Scrolls& scrollsInfos, const Skills& skillsInfos) {
    // Updates for the other side are dropped, so they neither unlock the abilities nor replace the
    // current lists.
    if (userId != _userId) return;
    // Copies first: the receivers may hand in the lists this presenter holds.
    Scrolls scrolls = scrollsInfos;
    Skills skills = skillsInfos;
    const engine::AliveGuard alive(this);
    if (SetAbilitiesActiveCallback) SetAbilitiesActiveCallback(true);
    if (!alive) return;
    // Stored before the last callback, so a highlight or a use started from it already finds the
    // new lists.
    _currentScrollsInfos = scrolls;
    _currentSkillsInfos = skills;
    if (UpdateControlsCallback) UpdateControlsCallback(scrolls, skills);
}

void BattlePresenter::ReplacePetHandle(const SubclassBattleCreatures& pet) {
    // The pet's slot and its active skills are read without a test, so both must be present in the
    // atom.
    const SubclassSlot slot = *pet.Slot;
    if (!_currentSkillsInfos) _currentSkillsInfos.emplace();
    // The old pet's entries go first. If it had three skills and the new one has two, the slot
    // ends with two entries and the other slots keep theirs.
    std::erase_if(*_currentSkillsInfos, [&slot](const SubclassSkills& entry) {
        return entry.Slot.TeamId == slot.TeamId && entry.Slot.SlotId == slot.SlotId;
    });
    for (const SubclassActiveskills& skill : *pet.Activeskills) {
        SubclassSkills entry;
        // The new entries start disabled and without targets. The player's next controls update
        // replaces the whole list.
        entry.Disable = true;
        entry.Description = skill.Description;
        entry.Mana = skill.ManaCost;
        entry.SkillIndex = skill.SkillIndex;
        entry.Slot = slot;
        _currentSkillsInfos->push_back(std::move(entry));
    }
    // Without a view the team is unknown and the pet counts as the opponent's.
    const bool own = _battleView && _battleView->TeamId == slot.TeamId;
    const Creatures alone{pet};
    // The listeners get two lists, the player's own and the opponent's; the pet is in one and the
    // other is empty.
    OnUpdatePets.Raise(own ? alone : Creatures{}, own ? Creatures{} : alone);
}

void BattlePresenter::ChangeSpellBookStateHandle(bool isEnabled) {
    if (SetSpellBookVisibleCallback) SetSpellBookVisibleCallback(isEnabled);
}

void BattlePresenter::StartBattleHandle() {
    if (_startSequence) _startSequence->StartBattleHandle();
}

void BattlePresenter::LoadingScreenHiddenHandle() {
    if (_startSequence) _startSequence->LoadingScreenHiddenHandle();
}

void BattlePresenter::SplashHandle(const std::string& splashId) {
    if (_startSequence) _startSequence->SplashHandle(splashId);
}

void BattlePresenter::RestartHandle() {
    AfterLoadingScreen(
        [](BattlePresenter& presenter) {
            if (BattleCacheService::Instance().IsReplay) return presenter.RestartBattleHandle();
            // The server has restarted the battle and the field is reset: only the topic is left.
            if (presenter._restartFailed) return presenter.ReloadBattle();
            const engine::Ref<BattlePresenter> self(&presenter);
            ServerRequest::BattleRestart(MainServerService::BattleId)
                .Subscribe(
                    [self](const BaseResponse&) {
                        if (!self) return;
                        // The waiting batches belong to the battle as it was before the restart
                        // and must not play into the new one.
                        self->_eventsBuffer.clear();
                        self->RestartBattleHandle();
                    },
                    [](std::exception_ptr error) {
                        // After a refusal the battle is still the old one, so the loading screen
                        // is taken off once the player has answered the message.
                        const bool shown = ShowRefusal(error, [] {
                            if (VLoadingScreen* screen = VLoadingScreen::Instance())
                                screen->SetVisible(false);
                        });
                        if (!shown) ServerRequestChain::ShowFailure(error);
                    })
                .AddTo(presenter);
        },
        ServerRequestChain::ShowFailure);
}

void BattlePresenter::RestartBattleHandle() {
    // The restart's answer and the server's restart atom both end here; the second one would
    // unsubscribe again, fail and load the scene twice.
    if (_restarting) return;
    // Not reset when leaving the topic fails: the next try goes from RestartHandle straight to
    // ReloadBattle, which does not look at this flag.
    _restarting = true;
    // A replay has joined no topic, so the scene is simply loaded again.
    if (BattleCacheService::Instance().IsReplay) {
        AudioService::SendEvent(AudioService::EVENT_MUSIC_FADE_OUT);
        engine::SceneManager::LoadScene(BATTLE_SCENE);
        return;
    }
    const engine::AliveGuard alive(this);
    if (RestartBattleCallback) RestartBattleCallback();
    if (!alive) return;
    AudioService::SendEvent(AudioService::EVENT_MUSIC_FADE_OUT);
    if (!alive) return;
    ReloadBattle();
}

void BattlePresenter::ReloadBattle() {
    // Cleared at the start of each try, and set again only if leaving the topic fails this time
    // too.
    _restartFailed = false;
    // Only the mark needs a living presenter, so it is wrapped apart from showing the failure.
    const auto markFailed = engine::WhileAlive(this, [](BattlePresenter& me) { me._restartFailed = true; });
    LeaveTopicThen([](BattlePresenter&) { engine::SceneManager::LoadScene(BATTLE_SCENE); },
                   [markFailed](const std::exception_ptr& error) {
                       markFailed();
                       ServerRequestChain::ShowFailure(error);
                   });
}

// The same leave as the result window's: a replay's flag goes with the way back.
void BattlePresenter::ExitHandle() { _ending->LeaveBattle(); }

void BattlePresenter::EndBattleHandle(int winner, bool isSurrender) { _ending->EndBattleHandle(winner, isSurrender); }

void BattlePresenter::OnRewardHandle(const BattleEnding::Reward& atom) { _ending->OnRewardHandle(atom); }

void BattlePresenter::LoadLastScene() { _ending->LoadLastScene(); }

void BattlePresenter::AfterLoadingScreen(Step next, Failure failed) {
    VLoadingScreen* screen = VLoadingScreen::Instance();
    // Without a loading screen there is nothing to wait for, and the step runs before this method
    // returns.
    if (!screen) return next(*this);
    // The fade's value, or its end without one (a later show or hide took over): the road
    // goes on either way, once, rather than wait for ever.
    auto pending = std::make_shared<Step>(std::move(next));
    const auto take = engine::WhileAlive(this, [](BattlePresenter& me, const Step& step) { step(me); });
    auto go = [take, pending] {
        // The shared step is emptied before it runs. When a value is followed by the stream's end,
        // the second call finds nothing and does nothing.
        Step step = std::exchange(*pending, nullptr);
        if (step) take(step);
    };
    screen->SetVisible(true)
        .Subscribe([go](rx::Unit) { go(); },
                   [failed = std::move(failed)](std::exception_ptr error) {
                       if (failed) failed(error);
                   },
                   go)
        .AddTo(*this);
}

void BattlePresenter::LeaveTopicThen(Step next, Failure failed) {
    // No topic was joined, as in a replay or before the connect reply, so the next step runs at
    // once.
    if (!_topic) return next(*this);
    // Unlike LeaveTopic, this goes on only after the leave is confirmed. The topic is kept when it
    // fails, so the same call can be tried again.
    _topic->LeaveConfirmed()
        .Subscribe(
            engine::WhileAlive(this, [next = std::move(next)](BattlePresenter& me, rx::Unit) {
                next(me);
            }),
            [failed = std::move(failed)](std::exception_ptr error) {
                if (failed) failed(error);
            })
        .AddTo(*this);
}

// True means that the message box has taken the error, and the answer callback runs once the
// player has responded. False means a null error, one that is not a server message, or no box to
// show it in; the caller must then show the failure itself, and the callback is not run.
bool BattlePresenter::ShowRefusal(const std::exception_ptr& error, std::function<void()> answered) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const ServerMessageException& refusal) {
        MessageBoxYN* box = MessageBoxYN::Instance();
        if (!box) return false;
        box->Setup(LocalizationService::Instance().GetDescriptions(refusal.UserMessageForLocalize))
            .Subscribe([answered = std::move(answered)](bool) {
                if (answered) answered();
            });
        return true;
    } catch (...) {
        return false;
    }
}

BattlePresenter::Continuation BattlePresenter::Once(std::function<void(BattlePresenter&)> next) {
    // Shared by all copies of the returned function, so handing it to several receivers still
    // allows one run.
    auto called = std::make_shared<bool>(false);
    return engine::WhileAlive(this, [called, next = std::move(next)](BattlePresenter& me) {
        // The flag is set before the step runs, so a receiver that calls again from inside it does
        // not start the step twice.
        if (*called || me._stopped) return;
        *called = true;
        next(me);
    });
}

void BattlePresenter::ConnectFailed(const std::exception_ptr& error) {
    // Set here as well as in ShowFailure, because a refusal shown in the message box does not go
    // through that method.
    _stopped = true;
    // A refusal for the player is read in the message box; after it the game goes back the
    // way the error window's OK goes, instead of staying behind the loading screen.
    const bool shown = ShowRefusal(error, [] {
        if (ErrorWindow* window = ErrorWindow::Instance()) window->OkButtonPressedHandle();
    });
    if (!shown) ShowFailure(error);
}

void BattlePresenter::ShowFailure(const std::exception_ptr& error) {
    // Set before anything is cleared, so that callbacks arriving during the cleanup already find
    // the battle stopped.
    _stopped = true;
    // Nothing more plays behind the error window: the batches waiting, nor the rest of the
    // one playing.
    _eventsBuffer.clear();
    if (CAnimationSystem* player = AnimationSystem()) player->ClearAtoms();
    LeaveTopic();
    ServerRequestChain::ShowFailure(error);
}

// The result points into _initializeResponse and must not be kept once that may be replaced. It is
// null before the connect reply and when no side has the player's id.
const SubclassPlayerData* BattlePresenter::OwnData() const {
    if (!_initializeResponse) return nullptr;
    const int userId = MainServerService::UserId();
    for (const auto& side : _initializeResponse->PlayerData)
        if (side.User.Uid == userId) return &side;
    return nullptr;
}

// Takes the first side whose id is not the player's: with sides 7 and 12 and player 7, that is 12.
// A reply with the player's side alone gives null, which SubscribedToBattle treats as a failure.
const SubclassPlayerData* BattlePresenter::OpponentData() const {
    if (!_initializeResponse) return nullptr;
    const int userId = MainServerService::UserId();
    for (const auto& side : _initializeResponse->PlayerData)
        if (side.User.Uid != userId) return &side;
    return nullptr;
}

void BattlePresenter::LeaveTopic() {
    // Does not wait for an answer, which suits teardown and failures; steps that depend on having
    // left use LeaveTopicThen.
    if (_topic) _topic->Leave();
}

CAnimationSystem* BattlePresenter::AnimationSystem() const {
    // A player on this object comes before the shared instance. Every call looks it up afresh, and
    // callers must be ready for null.
    if (auto* own = gameObject()->GetComponent<CAnimationSystem>()) return own;
    return CAnimationSystem::Instance();
}
