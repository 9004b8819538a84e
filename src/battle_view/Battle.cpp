/*
 * Turns the events of the atom player and the orders of the battle controller into creatures,
 * plates, effects, texts and controls on the field, and hands the player's choices back. Awake
 * makes the subscriptions and OnDestroy undoes them. Building has an order: templates are
 * preloaded before the teams are instantiated from them, and abilities and scrolls are handed to
 * the controls after that. Animation events pass through the BattleFsmEvents relay, which works on
 * copies of the state machine maps kept here, so each change to those maps is followed by
 * SyncRelay. A call to another object may destroy this view, hence the AliveGuard checks between
 * steps and the copies of arguments taken before them.
 */
#include "battle_view/Battle.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "battle/BattlePresenter.h"
#include "battle/ButtonsPresenter.h"
#include "battle/CBattleHistory.h"
#include "battle/MBattleHistoryHelper.h"
#include "battle/ChoosingTarget.h"
#include "battle/TargetMarker.h"
#include "battle_view/BattleFsmEvents.h"
#include "battle_view/PetsInfos.h"
#include "battle_view/TurnStatus.h"
#include "battle_view/VBattleHistory.h"
#include "battle_view/VSpellBook.h"
#include "ui/dialogs/VDialogs.h"
#include "battle_view/VReward.h"
#include "battle_view/VSpellBookButton.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "core/bundles/AssetBundlesManager.h"
#include "core/caches/BattleCacheService.h"
#include "engine/core/Debug.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/core/Visitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassSlotExt.h"
#include "rx/Rx.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/FullscreenCreator.h"
#include "core/audio/InterfaceSound.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/widgets/UserPresenter.h"
#include "ui/loading/VLoadingProgressBar.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/dialogs/VWarning.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

// The search resumes behind the inserted name, so a name that itself holds "{0}" is not expanded
// again and the loop ends. With "pets/{0}/{0}" and "wolf" the first hit is at 5, the next search
// starts at 9 and finds the second at 10, which gives "pets/wolf/wolf". A pattern without the mark
// comes back unchanged.
std::string AssetPath(std::string pattern, const std::string& name) {
    for (std::size_t at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at + name.size()))
        pattern.replace(at, 3, name);
    return pattern;
}

// No bundle name and an empty bundle name both count as "not there". The loaders of effects and
// scrolls ask this first, so an asset that belongs to no bundle is left out instead of failing the
// whole load.
bool InSomeBundle(const std::string& path) {
    const auto bundle = AssetBundlesManager::Instance().GetAssetBundleName(path);
    return bundle && !bundle->empty();
}

}  // namespace

void Battle::Awake() {
    TurnNumber = 0;
    SetIsPetInfoAllowed(true);
    // In a replay there is no turn for the player to end; EndTurnHandle also stops early in that
    // case, before it asks for anything.
    if (BattleCacheService::Instance().IsReplay && _turnStatus) _turnStatus->SetIsEnabled(false);
    _effectsObjects.clear();

    // The scene's references say which player and controller this view serves; a view
    // without them only holds the registry and the team.
    if (_animationSystem) {
        // A relay that is already referenced wins, then one that sits on this object, and a new
        // component is the last resort. Adding one without looking would leave two relays on the
        // object.
        if (!_fsmEvents) _fsmEvents = gameObject()->GetComponent<BattleFsmEvents>();
        if (!_fsmEvents) _fsmEvents = gameObject()->AddComponent<BattleFsmEvents>();
        // Called for its side effect: the relay gets the creature registry and the player before
        // the first player event can reach it.
        Relay();
        ListenToPlayer(*_animationSystem);
    }
    if (_client) ListenToClient(*_client);
    ListenToControls();
    SetupHistory();
}

// Each subscription is kept in _playerHandlers so that OnDestroy can drop them together, and
// WhileAlive ties the call to the life of this view. Events that carry a shared record go through
// a lambda that unwraps it; for EffectAddHandle the lambda also picks the right overload. Events
// with plain arguments are bound to the method directly.
void Battle::ListenToPlayer(CAnimationSystem& player) {
    // The atoms' records are shared with the other receivers: each handler copies what it keeps.
    _playerHandlers.Add(player.OnEffectAdd.Add(engine::WhileAlive(this, [](Battle& me, const auto& info) {
        me.EffectAddHandle(*info);
    })));
    _playerHandlers.Add(player.OnEffectModify.Add(engine::WhileAlive(this, [](Battle& me, const auto& info) {
        me.EffectModifyHandle(*info);
    })));
    _playerHandlers.Add(player.OnEffectEnd.Add(engine::WhileAlive(this, [](Battle& me, const auto& info) {
        me.EffectEndHandle(*info);
    })));
    _playerHandlers.Add(player.OnSkillUsed.Add(engine::WhileAlive(this, &Battle::SkillUsedHandle)));
    _playerHandlers.Add(player.OnReceiveDamage.Add(engine::WhileAlive(this, [](Battle& me, const auto& info) {
        me.ReceiveDamageHandle(*info);
    })));
    _playerHandlers.Add(player.OnReceiveHeal.Add(engine::WhileAlive(this, [](Battle& me, const auto& info) {
        me.ReceiveHealHandle(*info);
    })));
    _playerHandlers.Add(player.OnPetDead.Add(engine::WhileAlive(this, &Battle::PetDeadHandle)));
    _playerHandlers.Add(player.OnDispel.Add(engine::WhileAlive(this, &Battle::DispelHandle)));
    _playerHandlers.Add(player.OnScrollUsed.Add(engine::WhileAlive(
        this, [](Battle& me, const auto& info, int id) { me.ScrollUsedHandle(*info, id); })));
    _playerHandlers.Add(player.OnMissMessage.Add(engine::WhileAlive(this, [](Battle& me, const auto& info) {
        me.MissMessageHandle(*info);
    })));
    _playerHandlers.Add(player.OnReplacePet.Add(engine::WhileAlive(this, &Battle::ReplacePetHandle)));
    _playerHandlers.Add(
        player.OnMultiplayerTurnTimer.Add(engine::WhileAlive(this, &Battle::MultiplayerTurnTimerHandle)));
    _playerHandlers.Add(player.OnChangeBattleCreaturesCharacters.Add(
        engine::WhileAlive(this, &Battle::OnChangeBattleCreaturesCharacters)));
}

// The controller is joined in two ways: callbacks are single slots that this view fills, events
// are subscriptions held in _clientHandlers. The continuations handed over with the teams and the
// map are called when that part of the field stands; if it fails, Fail shows the error and the
// continuation is not called, so the battle does not go on.
void Battle::ListenToClient(BattlePresenter& client) {
    client.InstantiateTeamsCallback =
        engine::WhileAlive(this, [](Battle& me, const Creatures& own, const Creatures& opponent,
                                    const Scrolls& scrolls, BattlePresenter::Continuation done) {
            me.InstantiateTeamsHandle(own, opponent, scrolls, std::move(done));
        });
    client.LoadMapCallback = engine::WhileAlive(
        this, [](Battle& me, const std::string& arena, BattlePresenter::Continuation done) {
            me.LoadMapHandle(arena, std::move(done));
        });
    client.ShowMapCallback = engine::WhileAlive(this, &Battle::ShowMapHandle);
    _clientHandlers.Add(client.OnUpdatePets.Add(engine::WhileAlive(this, &Battle::OnUpdatePetsHandle)));
    _clientHandlers.Add(
        client.OnServerSideError.Add(engine::WhileAlive(this, &Battle::ServerSideErrorHandle)));
    _clientHandlers.Add(client.OnLoadTemplates.Add(
        engine::WhileAlive(this, &Battle::OnLoadTemplatesHandle)));
    JoinTurnActions(client);
}

// The turn between the two: the controller says what the player may do now, the view hands
// it the player's choices.
void Battle::JoinTurnActions(BattlePresenter& client) {
    client.SetAbilitiesActiveCallback = engine::WhileAlive(this, &Battle::SetAbilitiesActive);
    client.UpdateControlsCallback = engine::WhileAlive(this, &Battle::UpdateControls);
    client.SetSpellBookVisibleCallback = engine::WhileAlive(this, &Battle::SetSpellBookVisible);
    // Turning creature info off also touches the history view, so the view's life is checked
    // before the buttons are hidden.
    client.PlayerTurnEndCallback = engine::WhileAlive(this, [](Battle& me) {
        const engine::AliveGuard alive(me);
        me.SetIsPetInfoAllowed(false);
        if (alive) me.HideSkillButtons();
    });
    client.HighlightTargetsCallback = engine::WhileAlive(this, &Battle::HighlightTargets);
    client.DisableTargetsCallback = engine::WhileAlive(this, &Battle::DisableTargets);
    client.ChooseScrollTargetCallback = engine::WhileAlive(this, &Battle::ChooseScrollTarget);
    // The next three closures live in this view but call the controller. They hold a Ref and test
    // it at each call, because the controller may be gone by the time the player presses
    // something.
    const engine::Ref<BattlePresenter> controller(&client);
    ScrollPressedCallback = [controller](const std::string& scrollId) {
        if (controller) controller->ScrollPressed(scrollId);
    };
    ScrollTargetPressedCallback = [controller](const SubclassSlot& target) {
        if (controller) controller->ScrollTargetPressed(target);
    };
    EndTurnRequestCallback = [controller](std::function<void(bool)> answer) {
        if (controller) controller->EndTurnRequest(std::move(answer));
    };
}

// Each control is optional, and a missing one just leaves its handlers out. OnHighlightTargets of
// the buttons has two listeners: the controller, which is told which skill was picked up, and this
// view, which ends a scroll choice still in progress and raises its own OnHighlightTargets.
void Battle::ListenToControls() {
    if (_buttons) {
        _controlsHandlers.Add(
            _buttons->OnHighlightMana().Add(engine::WhileAlive(this, &Battle::HighlightManaHandle)));
        // A skill picked up, put down or used in simple mode is the controller's choice to act on.
        if (_client) {
            const engine::Ref<BattlePresenter> controller = _client;
            _controlsHandlers.Add(_buttons->OnHighlightTargets().Add(
                [controller](const std::optional<SubclassSlot>& caster, int index, bool simple) {
                    if (controller) controller->HighlightTargetsHandle(caster, index, simple);
                }));
            _controlsHandlers.Add(_buttons->OnAbilityUsed().Add([controller] {
                if (controller) controller->AbilityUsedHandle();
            }));
        }
        _controlsHandlers.Add(_buttons->OnHighlightTargets().Add(
            engine::WhileAlive(this, &Battle::ButtonsHighlightTargetsHandle)));
    }
    if (_turnStatus)
        _controlsHandlers.Add(_turnStatus->OnPressed.Add(engine::WhileAlive(this, &Battle::EndTurnHandle)));
    if (_spellBook)
        _controlsHandlers.Add(
            _spellBook->OnSpellPressed().Add(engine::WhileAlive(this, &Battle::ScrollChoosedHandle)));
    if (PetsViewsContainer) {
        _controlsHandlers.Add(
            PetsViewsContainer->OnCreatureOver.Add(engine::WhileAlive(this, &Battle::CreatureOverHandle)));
        _controlsHandlers.Add(PetsViewsContainer->OnCreatureTargeted.Add(
            engine::WhileAlive(this, &Battle::CreatureTargetedHandle)));
        // Creature taps start on the info route. This subscription is kept apart from
        // _controlsHandlers because it is swapped whenever a scroll target is being chosen.
        RouteCreatureTaps(false);
    }
    if (_client) {
        _client->TurnCallback = engine::WhileAlive(this, &Battle::TurnHandle);
        _client->ChangeManaCallback = engine::WhileAlive(this, &Battle::ChangeManaHandle);
    }
}

// Needs both the history view and its model. The view shows the model's items, and a hover goes
// back to the model as an index. The subscription is stored with _clientHandlers, so clearing
// those in OnDestroy ends it too.
void Battle::SetupHistory() {
    if (!_history || !_historyModel) return;
    _history->Setup(_historyModel->LastHistoryItems(), _historyModel->HoveredItem());
    const engine::Ref<CBattleHistory> model = _historyModel;
    _clientHandlers.Add(_history->OnHoveredItem.Add([model](int index) {
        if (model) model->HoveredItemHandle(index);
    }));
}

// Subscriptions end through their holders, but the controller's callbacks are plain slots and must
// be emptied one by one. A callback newly set on _client anywhere in this class needs its line
// here, or the controller keeps a closure for a view that is gone. RestartBattleCallback is on the
// list although it is set as late as ShowMapHandle.
void Battle::OnDestroy() {
    _playerHandlers.Clear();
    _clientHandlers.Clear();
    _controlsHandlers.Clear();
    _creatureTaps.Dispose();
    _turnAnimationsHook.Dispose();
    _bannerWait.Dispose();
    if (!_client) return;
    _client->TurnCallback = nullptr;
    _client->ChangeManaCallback = nullptr;
    _client->RestartBattleCallback = nullptr;
    _client->InstantiateTeamsCallback = nullptr;
    _client->LoadMapCallback = nullptr;
    _client->ShowMapCallback = nullptr;
    _client->SetAbilitiesActiveCallback = nullptr;
    _client->UpdateControlsCallback = nullptr;
    _client->SetSpellBookVisibleCallback = nullptr;
    _client->PlayerTurnEndCallback = nullptr;
    _client->HighlightTargetsCallback = nullptr;
    _client->DisableTargetsCallback = nullptr;
    _client->ChooseScrollTargetCallback = nullptr;
}

// The string is the key of a reference and need not match the member: "_petsContainer" stands for
// PetsViewsContainer, and the damage text template and its container sit inside _poppingTexts.
// When a member is renamed its string has to stay, or the reference goes under another key.
void Battle::Visit(engine::Visitor& visitor) {
    IBattleView::Visit(visitor);
    visitor.Reference("_client", _client);
    visitor.Reference("_animationSystem", _animationSystem);
    visitor.Reference("_petsContainer", PetsViewsContainer);
    visitor.Reference("_buttons", _buttons);
    visitor.Reference("_spellBook", _spellBook);
    visitor.Reference("_spellBookButton", _spellBookButton);
    visitor.Reference("_lineRenderer", _lineRenderer);
    visitor.Reference("_targetMarker", _targetMarker);
    visitor.Reference("_yourTurnTemplate", _yourTurnTemplate);
    visitor.Reference("_dialogsTemplate", _dialogsTemplate);
    visitor.Reference("_rewardTemplate", _rewardTemplate);
    visitor.Reference("_petsInfos", _petsInfos);
    visitor.Reference("_history", _history);
    visitor.Reference("_charatecterPresenter", _charatecterPresenter);
    visitor.Reference("_historyModel", _historyModel);
    visitor.Reference("_turnStatus", _turnStatus);
    visitor.Reference("_playerInfo", _playerInfo);
    visitor.Reference("_opponentInfo", _opponentInfo);
    visitor.References("_defaultTeammatePositions", _defaultTeammatePositions);
    visitor.References("_defaultOpponentPositions", _defaultOpponentPositions);
    visitor.Reference("_friendlyEffect", _friendlyEffect);
    visitor.Reference("_enemyEffect", _enemyEffect);
    visitor.Reference("_friendlyEffectSelected", _friendlyEffectSelected);
    visitor.Reference("_enemyEffectSelected", _enemyEffectSelected);
    visitor.Reference("_errorTemplate", _errorTemplate);
    visitor.Reference("_damageTextTemplate", _poppingTexts.DamageTextTemplate);
    visitor.Reference("_hpPoppingCont", _poppingTexts.HpPoppingCont);
    visitor.Reference("_fsmEvents", _fsmEvents);
}

// One switch for two things: CreaturePressedHandle reads the flag before it shows a creature, and
// the history view takes the same value. TurnHandle turns it on for the player's own turn, the
// controller's turn end turns it off.
void Battle::SetIsPetInfoAllowed(bool value) {
    _isPetInfoAllowed = value;
    if (_history) _history->Interacteble = value;
}

// Either user may be missing, and that side is then left as it is. The last argument is false for
// the player; for the opponent it is true unless the controller reports a multiplayer battle, so a
// view without a controller passes true as well.
void Battle::SetupPlayers(const std::optional<SubclassUser>& usersInfo, int userPosition,
                          const std::optional<SubclassUser>& opponentInfo, int opponentPosition) {
    if (usersInfo && _playerInfo) _playerInfo->Setup(*usersInfo, userPosition, false);
    if (opponentInfo && _opponentInfo)
        _opponentInfo->Setup(*opponentInfo, opponentPosition, !(_client && _client->IsMultiplayer()));
    if (_turnStatus) _turnStatus->SetIsTurn(false);
}

engine::GameObject* Battle::PetObject(const std::string& slotKey) const {
    return PetsViewsContainer ? PetsViewsContainer->PetObject(slotKey) : nullptr;
}

// The slot id is a zero-based index into the places of its team. With three places, slots 0 to 2
// are valid, while slot 3, a negative slot or an empty entry logs a warning and yields a default
// vector, so the creature is still created.
engine::Vector3 Battle::GetDefaultPetPosition(bool yourTeam, int slotId) const {
    const auto& places = yourTeam ? _defaultTeammatePositions : _defaultOpponentPositions;
    if (slotId < 0 || static_cast<std::size_t>(slotId) >= places.size() || !places[slotId]) {
        engine::Debug::LogWarning("[Battle] no place for slot " + std::to_string(slotId) +
                                  (yourTeam ? " of the player's team" : " of the opponent's team"));
        return {};
    }
    return places[slotId]->position();
}

// ---- building the field ----

void Battle::AdvanceProgress() {
    // Adds one step to the bar. Each part of the loading calls this once when it is done, also
    // when it had no asset to load, so that the steps add up to the total set in
    // OnLoadTemplatesHandle.
    VLoadingScreen* screen = VLoadingScreen::Instance();
    VLoadingProgressBar* bar = screen ? screen->ProgressBar() : nullptr;
    if (bar) bar->Progress()->Report(bar->Value() + 1.0f);
}

void Battle::Fail(const std::exception_ptr& error) {
    // The loading screen stays up behind the error window, whose OK leaves the battle.
    engine::Debug::LogWarning("[Battle] the battlefield cannot be built");
    ServerRequestChain::ShowFailure(error);
}

void Battle::OnLoadTemplatesHandle(const std::vector<std::string>& templates, const Continuation& callback) {
    // The total is two steps for each template (creature and effects) plus three single ones: the
    // common effects, the scrolls and the arena. Four templates give 2 * 4 + 3 = 11. A new loading
    // stage has to raise this sum and call AdvanceProgress itself.
    if (VLoadingScreen* screen = VLoadingScreen::Instance())
        if (VLoadingProgressBar* bar = screen->ProgressBar()) bar->Init(static_cast<float>(2 * templates.size() + 3));
    std::vector<rx::Observable<rx::Unit>> loads;
    for (const std::string& name : templates) {
        loads.push_back(PreloadPet(name));
        loads.push_back(InstantiateEffects(name));
    }
    loads.push_back(InstantiateEffects(COMMON_EFFECTS));
    // The loads run together and the callback waits for all of them. The first error goes to Fail
    // instead, and then the callback is not called.
    rx::WhenAll(std::move(loads))
        .Subscribe(
            engine::WhileAlive(this, [callback](Battle&, const std::vector<rx::Unit>&) {
                if (callback) callback();
            }),
            engine::WhileAlive(this, &Battle::Fail))
        .AddTo(*this);
}

// Keeps the template itself, not a copy: InstantiateTeams and ReplacePetHandle later make
// creatures from _preloadedPets by this name. A missing creature is thrown inside Select, which
// turns it into an error of the stream and so brings it to Fail.
rx::Observable<rx::Unit> Battle::PreloadPet(const std::string& name) {
    const engine::Ref<Battle> self(this);
    return AssetBundlesManager::Instance()
        .LoadAssetAsync<engine::GameObject>(AssetPath(PETS_PATH, name))
        .Select([self, name](const engine::Ref<engine::GameObject>& pet) {
            if (!pet) throw std::runtime_error("[Battle] no creature template \"" + name + "\"");
            if (self) {
                self->_preloadedPets[name] = pet;
                self->AdvanceProgress();
            }
            return rx::Unit{};
        });
}

rx::Observable<rx::Unit> Battle::InstantiateEffects(const std::string& name) {
    const std::string path = AssetPath(EFFECTS_PATH, name);
    const engine::Ref<Battle> self(this);
    // Effects are optional, unlike the creature itself. A name without a bundle still advances the
    // bar by its one step, and Defer puts that off until the load is subscribed to.
    if (!InSomeBundle(path))
        return rx::Observable<rx::Unit>::Defer([self] {
            if (self) self->AdvanceProgress();
            return rx::Observable<rx::Unit>::Return(rx::Unit{});
        });
    return AssetBundlesManager::Instance()
        .LoadAssetAsync<engine::GameObject>(path)
        .Select([self, name](const engine::Ref<engine::GameObject>& effects) {
            if (!effects) throw std::runtime_error("[Battle] no effects asset for \"" + name + "\"");
            if (!self) return rx::Unit{};
            // The key is the name with "Effects" behind it, so "wolf" becomes "wolfEffects". If
            // the key is already there, no second copy is made, which covers a template listed
            // twice; RestartBattleHandle empties the map, so a later load builds the machines
            // anew.
            const std::string key = name + "Effects";
            if (!self->_effectsFsms.contains(key)) {
                engine::GameObject* copy = engine::Object::Instantiate(effects.Get());
                auto* machine = copy ? copy->GetComponent<engine::StateMachine>() : nullptr;
                if (machine)
                    self->_effectsFsms[key] = machine;
                else
                    engine::Debug::LogWarning("[Battle] the effects of \"" + name + "\" have no state machine");
                self->SyncRelay();
            }
            self->AdvanceProgress();
            return rx::Unit{};
        });
}

// Gives the relay the current registry and player each time before it is returned, so that callers
// never forward an event to a relay with old references. Returns null when there is no relay, and
// callers then skip the animation part and go on with the plates and texts.
BattleFsmEvents* Battle::Relay() {
    if (_fsmEvents) {
        _fsmEvents->PetsViewsContainer = PetsViewsContainer;
        _fsmEvents->Player = _animationSystem;
    }
    return _fsmEvents.Get();
}

// Call this after any change to _effectsFsms or _scrollsFsms, because the relay holds copies and
// would otherwise work with the old machines. The effect machines go over as a plain list without
// their keys, the scroll machines as the map with its scroll ids.
void Battle::SyncRelay() {
    if (!Relay()) return;
    _fsmEvents->EffectsFsms.clear();
    for (const auto& [key, machine] : _effectsFsms) _fsmEvents->EffectsFsms.push_back(machine);
    _fsmEvents->ScrollsFsms = _scrollsFsms;
}

// Keeps two lists: _selfTeam feeds the skill buttons, and the joined list of both teams serves the
// creature info on a tap. The creatures are built at once and the scrolls are loaded after them;
// abilities, spell book and continuation follow when the scrolls are there.
void Battle::InstantiateTeamsHandle(const Creatures& selfTeam, const Creatures& opponentTeam, const Scrolls& scrolls,
                                    Continuation completeCallback) {
    _selfTeam = selfTeam;
    _currentBattleCreaturesCharacters = selfTeam;
    _currentBattleCreaturesCharacters.insert(_currentBattleCreaturesCharacters.end(), opponentTeam.begin(),
                                             opponentTeam.end());
    const engine::AliveGuard alive(this);
    try {
        InstantiateTeams(selfTeam, opponentTeam);
    } catch (...) {
        // The guard is asked even here, since building the creatures may have ended the view
        // before the error was thrown, and Fail is a call on the view.
        if (alive) Fail(std::current_exception());
        return;
    }
    if (!alive) return;
    LoadScrolls(scrolls)
        .Subscribe(engine::WhileAlive(
                       this,
                       [scrolls, completeCallback = std::move(completeCallback)](Battle& me, rx::Unit) {
                           // The abilities are built from _selfTeam as it is now, not from the
                           // list passed in, so a creature replaced while the scrolls were loading
                           // gets its own buttons.
                           if (me._buttons) me._buttons->SetupAbilities(me._selfTeam);
                           if (me._spellBook) me._spellBook->SetSpells(scrolls);
                           if (completeCallback) completeCallback();
                       }),
                   engine::WhileAlive(this, &Battle::Fail))
        .AddTo(*this);
}

// Builds the player's team first, then the opponent's. Each creature must have its slot set and
// its template in _preloadedPets; a missing template throws and stops the rest, which the caller
// hands to Fail.
void Battle::InstantiateTeams(const Creatures& selfTeam, const Creatures& opponentTeam) {
    const engine::AliveGuard alive(this);
    for (const bool friendly : {true, false}) {
        for (const SubclassBattleCreatures& pet : friendly ? selfTeam : opponentTeam) {
            auto found = _preloadedPets.find(pet.Id);
            if (found == _preloadedPets.end() || !found->second)
                throw std::runtime_error("[Battle] the creature template \"" + pet.Id + "\" was not preloaded");
            InstantiatePet(pet, found->second.Get(), friendly, GetDefaultPetPosition(friendly, pet.Slot->SlotId),
                           false);
            if (!alive) return;
        }
    }
}

// Collects the scrolls that have a bundle and no machine yet. For the list a, b, a with b in no
// bundle, ids ends up as just a. A scroll left out here simply has no effect on the field; it
// still appears in the spell book, which gets the full list.
rx::Observable<rx::Unit> Battle::LoadScrolls(const Scrolls& scrolls) {
    std::vector<std::string> ids;
    std::vector<rx::Observable<engine::Ref<engine::GameObject>>> loads;
    for (const SubclassBattleScrolls& scroll : scrolls) {
        const std::string path = AssetPath(SCROLLS_PATH, scroll.ScrollId);
        // A scroll listed twice is loaded once.
        if (!InSomeBundle(path) || _scrollsFsms.contains(scroll.ScrollId) ||
            std::find(ids.begin(), ids.end(), scroll.ScrollId) != ids.end())
            continue;
        // Both lists grow together, so assets[i] in the result belongs to ids[i]. An entry added
        // to one of them alone would tie the effects to the wrong scrolls.
        ids.push_back(scroll.ScrollId);
        loads.push_back(AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(path));
    }
    const engine::Ref<Battle> self(this);
    // The scrolls count as one step of the loading bar, however many there are, so an empty list
    // has to report that step too.
    if (loads.empty())
        return rx::Observable<rx::Unit>::Defer([self] {
            if (self) self->AdvanceProgress();
            return rx::Observable<rx::Unit>::Return(rx::Unit{});
        });
    return rx::WhenAll(std::move(loads)).Select([self, ids](const std::vector<engine::Ref<engine::GameObject>>& assets) {
        if (!self) return rx::Unit{};
        for (std::size_t i = 0; i < assets.size(); ++i) {
            if (!assets[i]) throw std::runtime_error("[Battle] no scroll effect \"" + ids[i] + "\"");
            engine::GameObject* copy = engine::Object::Instantiate(assets[i].Get());
            if (auto* machine = copy ? copy->GetComponent<engine::StateMachine>() : nullptr)
                self->_scrollsFsms[ids[i]] = machine;
            else
                engine::Debug::LogWarning("[Battle] the scroll effect \"" + ids[i] + "\" has no state machine");
        }
        self->SyncRelay();
        self->AdvanceProgress();
        return rx::Unit{};
    });
}

// Makes one creature and brings it onto the field: view, registry entry, plate. Throws when the
// template is null or has no PetView, or when there is no registry; InstantiateTeamsHandle treats
// that as the end of the loading, ReplacePetHandle as one empty slot.
void Battle::InstantiatePet(const SubclassBattleCreatures& pet, const engine::GameObject* petTemplate, bool isFriendly,
                            const engine::Vector3& position, bool isChange) {
    if (!petTemplate) throw std::invalid_argument("[Battle] no template for creature \"" + pet.Id + "\"");
    const auto* templateView = petTemplate->GetComponent<PetView>();
    if (!templateView) throw std::invalid_argument("[Battle] the template \"" + pet.Id + "\" is no creature");
    PetView* view = engine::Object::Instantiate(templateView);
    view->InstantientTargetEffectTemplates(_friendlyEffect.Get(), _enemyEffect.Get(), _friendlyEffectSelected.Get(),
                                           _enemyEffectSelected.Get());
    // The slot must be set in the record. View, registry and death handling below all work from
    // this one copy.
    const SubclassSlot slot = *pet.Slot;
    // Slot, team and side are set before the view enters the registry, so whoever finds it there
    // sees a complete creature.
    view->SlotId = slot.SlotId;
    view->TeamId = slot.TeamId;
    if (isFriendly) view->RotateToEnemies();
    view->SetIsFriendly(isFriendly);
    if (!PetsViewsContainer) throw std::logic_error("[Battle] no creature registry");
    PetsViewsContainer->AddPet(*view, position, isFriendly, slot);

    // The plate hangs on a different point for each side. RefreshTeam makes the same choice, and
    // the two must agree or a plate would jump on the first refresh.
    engine::Transform* anchor = isFriendly ? view->UiPointSelf.Get() : view->UiPointOpponent.Get();
    if (_petsInfos) {
        // A replaced creature takes over the plate that its slot already has, while a new one gets
        // a plate of its own.
        if (isChange)
            _petsInfos->ChangePetInfo(pet, anchor);
        else
            _petsInfos->AddPetInfo(pet, anchor);
    }
    // A creature can enter the battle dead. This comes last because PetDeadHandle hides the plate,
    // which has to exist by then; 0 is passed as animation id, since no atom is being played.
    if (pet.Health <= 0) PetDeadHandle(slot, 0);
}

// An arena that loads as null takes the same way out as a failed load, through Fail and without
// the continuation. Otherwise the arena is placed, its step of the bar is counted and the
// continuation runs.
void Battle::LoadMapHandle(const std::string& arena, Continuation completeCallback) {
    const engine::Ref<Battle> self(this);
    AssetBundlesManager::Instance()
        .LoadAssetAsync<engine::GameObject>(AssetPath(ARENA_PATH, arena))
        .Subscribe(
            [self, arena, completeCallback](const engine::Ref<engine::GameObject>& map) {
                if (!self) return;
                if (!map) {
                    self->Fail(std::make_exception_ptr(std::runtime_error("[Battle] no arena \"" + arena + "\"")));
                    return;
                }
                engine::Object::Instantiate(map.Get());
                self->AdvanceProgress();
                if (self && completeCallback) completeCallback();
            },
            // A battle without its arena goes no further than the error window.
            engine::WhileAlive(this, &Battle::Fail))
        .AddTo(*this);
}

void Battle::ShowMapHandle() {
    // Restarting is offered from the moment the field is shown; until then the controller has no
    // restart callback from this view.
    if (_client)
        _client->RestartBattleCallback = engine::WhileAlive(this, &Battle::RestartBattleHandle);
    if (_turnStatus) _turnStatus->HideTimer();
    VLoadingScreen* screen = VLoadingScreen::Instance();
    // OnLoadingScreenHidden is raised on both paths, at once without a loading screen and after
    // its hiding otherwise, so listeners can wait for it in either case.
    if (!screen) {
        OnLoadingScreenHidden.Raise();
        return;
    }
    screen->SetVisible(false)
        .Subscribe(engine::WhileAlive(this, [](Battle& me, rx::Unit) {
            me.OnLoadingScreenHidden.Raise();
        }))
        .AddTo(*this);
}

// Empties the field so that it can be built again, with turns counted from 0. The machines'
// objects are destroyed before the maps are cleared, because the maps are the way to find them,
// and SyncRelay then takes the dead machines out of the relay. The preloaded templates stay.
void Battle::RestartBattleHandle() {
    TurnNumber = 0;
    if (PetsViewsContainer) PetsViewsContainer->Clear();
    if (_buttons) _buttons->Clear();
    if (_petsInfos) _petsInfos->Clear();
    DestroyEffectObjects();
    for (auto* machines : {&_effectsFsms, &_scrollsFsms})
        for (const auto& [key, machine] : *machines)
            if (machine) engine::Object::Destroy(machine->gameObject());
    _effectsObjects.clear();
    _effectsFsms.clear();
    _scrollsFsms.clear();
    SyncRelay();
}

// Empties the lists but leaves their uids in the map; both callers clear the map afterwards. An
// object may already have ended by itself, so each reference is tested before it is destroyed.
void Battle::DestroyEffectObjects() {
    for (auto& [uid, objects] : _effectsObjects) {
        for (const auto& object : objects)
            if (object) engine::Object::Destroy(object.Get());
        objects.clear();
    }
}

void Battle::ServerSideErrorHandle(const std::string& error) {
    const engine::AliveGuard alive(this);
    // Copied first, because the buttons are updated before the text is shown and their handlers
    // may replace the string this refers to.
    const std::string text = error;
    // A refused skill or scroll: the player chooses again with the buttons as the last
    // controls gave them (a copy: the bar's handlers may bring new controls).
    if (_buttons) {
        const std::vector<SubclassSkills> skills = _currentSkillsInfos;
        SetAbilitiesActive(true);
        if (alive && _buttons) _buttons->UpdateButtons(skills);
        if (!alive) return;
    }
    if (!_errorTemplate) {
        engine::Debug::LogWarning("[Battle] no error template for \"" + text + "\"");
        return;
    }
    // Without a default canvas the message is created with no parent.
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    engine::GameObject* shown =
        engine::Object::Instantiate(_errorTemplate.Get(), canvas ? canvas->transform() : nullptr, false);
    if (auto* label = shown ? shown->GetComponentInChildren<engine::Text>(true) : nullptr) label->SetText(text);
}

// ---- the atom player's events ----

PetView* Battle::Pet(const std::string& slotKey, const char* forWhat) const {
    // Finds a creature and logs a warning when the slot has none; forWhat goes into that warning
    // and nowhere else. PetAt does the same lookup silently, for places where an empty slot is
    // normal.
    PetView* pet = nullptr;
    if (PetsViewsContainer) {
        auto found = PetsViewsContainer->PetsViews.find(slotKey);
        if (found != PetsViewsContainer->PetsViews.end()) pet = found->second.Get();
    }
    if (!pet) engine::Debug::LogWarning("[Battle] no pet view in slot " + slotKey + " for " + forWhat);
    return pet;
}

// The relay gets the effect first, then the plates. Anything that runs in the relay may end the
// view, so the plates are reached after a check.
void Battle::EffectAddHandle(const CAnimationSystem::EffectAddInfo& effectInfo) {
    const engine::AliveGuard alive(this);
    if (BattleFsmEvents* relay = Relay()) relay->EffectAddHandle(effectInfo);
    if (alive && _petsInfos) _petsInfos->AddEffect(effectInfo);
}

void Battle::EffectAddHandle(const SubclassSlot& slot, const SubclassStatusEffects& effectInfo) {
    // The plates' record, but with the icon as the server names it and no category: the plate
    // refresh that follows puts the full look back.
    CAnimationSystem::EffectAddInfo info = PetsInfos::EffectRecord(slot, effectInfo);
    info.Icon = effectInfo.Icon;
    info.Category.clear();
    EffectAddHandle(info);
}

void Battle::EffectModifyHandle(const CAnimationSystem::EffectAddInfo& effectInfo) {
    const engine::AliveGuard alive(this);
    if (BattleFsmEvents* relay = Relay()) relay->EffectModifyHandle(effectInfo);
    if (alive && _petsInfos) _petsInfos->ModifyEffect(effectInfo);
}

// Takes the icon off the plate, then destroys the objects that AddEffectObject stored under this
// uid. An effect that left no objects on the field ends after the plate.
void Battle::EffectEndHandle(const CAnimationSystem::EffectEndInfo& effectInfo) {
    const engine::AliveGuard alive(this);
    if (_petsInfos) _petsInfos->DelEffect(effectInfo);
    if (!alive) return;
    auto objects = _effectsObjects.find(effectInfo.Uid);
    if (objects == _effectsObjects.end()) return;
    // The list is moved out and its entry erased before anything is destroyed, so a handler that
    // runs during the destruction can change _effectsObjects without breaking this loop.
    const std::vector<engine::Ref<engine::GameObject>> gone = std::move(objects->second);
    _effectsObjects.erase(objects);
    for (const auto& object : gone)
        if (object) engine::Object::Destroy(object.Get());
}

void Battle::SkillUsedHandle(const std::string& petId, const std::string& abilityId, int animationId) {
    if (BattleFsmEvents* relay = Relay()) relay->SkillUsedHandle(petId, abilityId, animationId);
}

// Shows one hit in three places: animation through the relay, health on the plate, and a text over
// the creature. The plate counts with the number in Value while the text shows the ready-made
// ValueText, so the two can differ. If the creature has no view, the plate is still updated and
// just the text is left out.
void Battle::ReceiveDamageHandle(const CAnimationSystem::DamageInfo& damageInfo) {
    const engine::AliveGuard alive(this);
    const CAnimationSystem::DamageInfo damage = damageInfo;
    if (BattleFsmEvents* relay = Relay()) relay->ReceiveDamageHandle(damage);
    if (!alive) return;
    const std::string key = SubclassSlotExt::ToSlotString(damage.Target);
    if (_petsInfos) _petsInfos->PetDamage(key, damage.Value);
    if (!alive) return;
    if (PetView* pet = Pet(key, "a damage text"))
        ShowPoppingText(pet->UiPointOpponent.Get(), damage.ValueText, damage.Type, false, damage.IsCritical);
}

// Follows the same path as damage, but the text is made from the number itself, with "direct" as
// its type, marked as healing and not critical.
void Battle::ReceiveHealHandle(const CAnimationSystem::HealInfo& healInfo) {
    const engine::AliveGuard alive(this);
    const CAnimationSystem::HealInfo heal = healInfo;
    if (BattleFsmEvents* relay = Relay()) relay->ReceiveHealHandle(heal);
    if (!alive) return;
    const std::string key = SubclassSlotExt::ToSlotString(heal.Target);
    if (_petsInfos) _petsInfos->PetHeal(key, heal.Value);
    if (!alive) return;
    if (PetView* pet = Pet(key, "a heal text"))
        ShowPoppingText(pet->UiPointOpponent.Get(), std::to_string(heal.Value), std::string("direct"), true, false);
}

// Plays the death through the relay and hides the plate. Besides the player's event it is called
// with animation id 0 for creatures found dead when the field is built or refreshed. The slot is
// copied because the caller's may belong to a record that changes meanwhile.
void Battle::PetDeadHandle(const SubclassSlot& petSlotId, int animationId) {
    const engine::AliveGuard alive(this);
    const SubclassSlot slot = petSlotId;
    if (BattleFsmEvents* relay = Relay()) relay->PetDeadHandle(slot, animationId);
    if (alive && _petsInfos) _petsInfos->SetPetInfoVisibility(SubclassSlotExt::ToSlotString(slot), false);
}

void Battle::DispelHandle(const SubclassSlot& targetId, const std::string& abilityId) {
    if (BattleFsmEvents* relay = Relay()) relay->DispelHandle(targetId, abilityId);
}

void Battle::ScrollUsedHandle(const CAnimationSystem::ScrollInfo& info, int animationId) {
    if (BattleFsmEvents* relay = Relay()) relay->ScrollUsedHandle(info, animationId);
}

// A miss changes no health, so it skips the relay and the plates and just shows its message, with
// "Physical" as the type.
void Battle::MissMessageHandle(const CAnimationSystem::MissInfo& missMessage) {
    if (PetView* pet = Pet(SubclassSlotExt::ToSlotString(missMessage.Target), "a miss text"))
        ShowPoppingText(pet->UiPointOpponent.Get(), missMessage.Message, std::string("Physical"), false, false);
}

// Puts another creature into an occupied or empty slot during the battle. The steps are the
// history, the own team with its buttons, removal of the old view, and the new view with the
// slot's existing plate. A failure here is logged and not thrown, so the battle continues.
void Battle::ReplacePetHandle(const SubclassBattleCreatures& pet) {
    const SubclassBattleCreatures creature = pet;
    MBattleHistoryHelper::Instance().RemovePet(creature);
    MBattleHistoryHelper::Instance().AddPet(creature);
    const SubclassSlot slot = *creature.Slot;
    // While TeamId is not set, no creature counts as the player's own, and the newcomer is treated
    // as one of the opponent's.
    const bool own = TeamId && slot.TeamId == *TeamId;
    if (own) {
        // Comparing the slot id alone is enough, since _selfTeam holds one team. A newcomer in
        // slot 1 overwrites the entry with slot 1; if there is none, it is added at the end.
        auto same = std::find_if(_selfTeam.begin(), _selfTeam.end(),
                                 [&](const SubclassBattleCreatures& c) { return c.Slot->SlotId == slot.SlotId; });
        if (same != _selfTeam.end())
            *same = creature;
        else
            _selfTeam.push_back(creature);
        if (_buttons) {
            // The bar is set up from the whole team, so it is cleared first; otherwise the other
            // creatures' abilities would be set up on top of the old ones.
            _buttons->Clear();
            _buttons->SetupAbilities(_selfTeam);
        }
    }
    const std::string key = SubclassSlotExt::ToSlotString(slot);
    // The old view has to leave the registry first, because the new one is added for the same
    // slot.
    if (PetsViewsContainer && PetsViewsContainer->PetsViews.contains(key)) PetsViewsContainer->DelPet(key);
    auto found = _preloadedPets.find(creature.Id);
    if (found == _preloadedPets.end() || !found->second) {
        engine::Debug::LogWarning("[Battle] the creature template \"" + creature.Id +
                                  "\" was not preloaded: slot " + key + " stays empty");
        return;
    }
    try {
        InstantiatePet(creature, found->second.Get(), own, GetDefaultPetPosition(own, slot.SlotId), true);
    } catch (const std::exception& error) {
        // The atom player goes on with the battle; only this slot stays empty.
        engine::Debug::LogWarning(std::string("[Battle] slot ") + key + " stays empty: " + error.what());
    }
}

void Battle::MultiplayerTurnTimerHandle(int value, int max) {
    if (_turnStatus) _turnStatus->UpdateTimer(value, max);
}

// Replaces the joined list as a whole. CreaturePressedHandle looks creatures up in it, so a tap
// shows the new records from now on.
void Battle::OnChangeBattleCreaturesCharacters(const Creatures& characters) {
    _currentBattleCreaturesCharacters = characters;
}

// StartOwnTurn has already counted the turn when this is reached through its hook: for the first
// turn OnTutorialTurn gets 0, and this event then reports 1.
void Battle::TurnAnimationsPlayedHandle() { OnTurnAnimationsPlayed.Raise(TurnNumber); }

void Battle::OnUpdatePetsHandle(const Creatures& selfTeam, const Creatures& opponentTeam) {
    const engine::AliveGuard alive(this);
    // Copies: a handler below may change the controller's lists.
    const Creatures own = selfTeam;
    const Creatures opponent = opponentTeam;
    // The old effect objects go before RefreshTeam adds the effects again. The other way round,
    // objects stored during the refresh would be destroyed with the old ones.
    DestroyEffectObjects();
    _effectsObjects.clear();
    RefreshTeam(own, true);
    if (alive) RefreshTeam(opponent, false);
}

// Brings the creatures of one team in line with the server's records: plate, effects, then whether
// the creature stands on the field. Slot and StatusEffects must be set in each record. Handlers
// run between the steps, so the view's life is checked again and again.
void Battle::RefreshTeam(const Creatures& team, bool isSelf) {
    const engine::AliveGuard battle(this);
    for (const SubclassBattleCreatures& pet : team) {
        const SubclassSlot slot = *pet.Slot;
        const std::string key = SubclassSlotExt::ToSlotString(slot);
        // Setting a plate's visibility clears its effect icons, so it comes before the
        // effects are put back on it.
        if (_petsInfos) _petsInfos->SetPetInfoVisibility(key, pet.Health > 0);
        if (!battle) return;
        // Copied because each EffectAddHandle call runs other handlers, which may change the
        // record while the loop is still going.
        const std::vector<SubclassStatusEffects> effects = *pet.StatusEffects;
        for (const SubclassStatusEffects& effect : effects) {
            EffectAddHandle(slot, effect);
            if (!battle) return;
        }
        PetView* view = Pet(key, "a refresh");
        // A slot without a view still had its plate and effects updated; only the steps that need
        // the creature are left out.
        if (!view) continue;
        const engine::Ref<PetView> alive(view);
        if (_petsInfos) _petsInfos->ChangePetInfo(pet, isSelf ? view->UiPointSelf.Get() : view->UiPointOpponent.Get());
        if (!battle || !alive) return;
        if (pet.Health <= 0) {
            // A dead creature goes through PetDeadHandle while it is still active, so one that has
            // already left the field does not die a second time on each refresh. A creature with
            // health left is switched on again, which brings back one that was dead before.
            if (view->gameObject()->activeInHierarchy()) PetDeadHandle(slot, 0);
        } else {
            view->gameObject()->SetActive(true);
        }
        if (!battle) return;
    }
}

VPoppingText* Battle::ShowPoppingText(engine::Transform* point, const std::string& message,
                                      const std::optional<std::string>& damageType, bool healing, bool isCritical) {
    return _poppingTexts.ShowPoppingText(point, message, damageType, healing, isCritical);
}

// One effect may own several objects, all stored under its uid. They are destroyed when
// EffectEndHandle gets that uid, or together with the others on a refresh or restart.
void Battle::AddEffectObject(int uid, engine::GameObject* effect) { _effectsObjects[uid].push_back(effect); }

// ---- the player's side of a turn ----

PetView* Battle::PetAt(const SubclassSlot& slot) const {
    if (!PetsViewsContainer) return nullptr;
    auto found = PetsViewsContainer->PetsViews.find(SubclassSlotExt::ToSlotString(slot));
    return found == PetsViewsContainer->PetsViews.end() ? nullptr : found->second.Get();
}

// The old subscription is dropped first, so hooking twice still gives one call per event. The hook
// is set when the player's turn starts and taken away when the player ends it or the opponent's
// turn begins.
void Battle::SetTurnAnimationsHook(bool hooked) {
    _turnAnimationsHook.Dispose();
    if (!hooked || !_animationSystem) return;
    _turnAnimationsHook =
        _animationSystem->OnAtomsPlayed.Add(engine::WhileAlive(this, &Battle::TurnAnimationsPlayedHandle));
}

// First puts the controls into the state between turns, whoever is next. For the player's turn it
// then shows the banner and leaves the rest to StartOwnTurn, which runs when the banner's object
// is destroyed, so the buttons do not appear while the banner is up.
void Battle::TurnHandle(bool isTurn) {
    const engine::AliveGuard alive(this);
    DisableTargets();
    if (!alive) return;
    if (_buttons) _buttons->SetIsVisible(false);
    if (!alive) return;
    if (_turnStatus) _turnStatus->SetIsTurn(false);
    if (!alive) return;
    // A banner still waiting belongs to a turn that is over.
    _bannerWait.Dispose();
    if (!isTurn) {
        SetTurnAnimationsHook(false);
        return;
    }
    SetIsPetInfoAllowed(true);
    if (_turnStatus) _turnStatus->HideTimer();
    if (!alive) return;
    engine::GameObject* banner = nullptr;
    if (_yourTurnTemplate) {
        engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
        banner = engine::Object::Instantiate(_yourTurnTemplate.Get(), canvas ? canvas->transform() : nullptr, false);
    }
    InterfaceSound::Play(TURN_SOUND);
    if (!alive) return;
    if (!banner) {
        engine::Debug::LogWarning("[Battle] no your-turn banner: the turn starts at once");
        StartOwnTurn();
        return;
    }
    // The subscription is held so that the next TurnHandle or OnDestroy can cancel it; otherwise a
    // late banner would start a turn that has already passed.
    _bannerWait = engine::LifecycleTrigger::Of(*banner).OnDestroyAsObservable().Subscribe(
        engine::WhileAlive(this, [](Battle& me, rx::Unit) { me.StartOwnTurn(); }));
}

void Battle::StartOwnTurn() {
    const engine::AliveGuard alive(this);
    SetTurnAnimationsHook(true);
    if (_buttons) _buttons->SetIsVisible(true);
    if (!alive) return;
    if (_turnStatus) _turnStatus->SetIsTurn(true);
    if (!alive) return;
    // Applies the state that UpdateControls prepared while the button stood at OtherPlayerTurn. A
    // button that is Off stays off.
    if (_spellBookButton && _spellBookButton->CurrentState() != SpellBookState::Off)
        _spellBookButton->ApplyNextState();
    // Turns are numbered from 0: listeners get the old value, and the counter already points to
    // the next turn.
    const int turn = TurnNumber++;
    OnTutorialTurn.Raise(turn, MissionId);
}

// The last argument says whose mana it is. Without a controller no user id can match, so the value
// goes to the opponent's side.
void Battle::ChangeManaHandle(int userId, int mana, int maxMana) {
    if (_petsInfos) _petsInfos->SetMana(mana, maxMana, _client && userId == _client->UserId());
}

void Battle::HighlightManaHandle(int value) {
    if (_petsInfos) _petsInfos->HighlightMana(value);
}

void Battle::UpdateControls(const std::vector<SubclassBattleScrolls>& scrollsInfos,
                            const std::vector<SubclassSkills>& skillsInfos) {
    const engine::AliveGuard alive(this);
    // Copies: the controller may replace its lists from a handler below.
    const std::vector<SubclassBattleScrolls> scrolls = scrollsInfos;
    // Kept for ServerSideErrorHandle, which gives the buttons these skills again after a refusal.
    // The loop of updates below uses its own copy, since updating the buttons may bring in new
    // controls and replace this member.
    _currentSkillsInfos = skillsInfos;
    const std::vector<SubclassSkills> skills = _currentSkillsInfos;
    if (_buttons) _buttons->UpdateButtons(skills);
    if (!alive) return;
    const auto usable = [](const auto& info) { return !info.Disable; };
    const bool anyScroll = std::any_of(scrolls.begin(), scrolls.end(), usable);
    const bool anySkill = std::any_of(skills.begin(), skills.end(), usable);
    // When every scroll and every skill is disabled, or there are none at all, ending the turn is
    // all that is left to the player.
    if (_turnStatus) _turnStatus->SetOnlyEndTurn(!anyScroll && !anySkill);
    if (!alive) return;
    if (_spellBook) _spellBook->SetSpells(scrolls);
    if (!alive || !_spellBookButton || _spellBookButton->CurrentState() == SpellBookState::Off) return;
    // The order of these checks matters, because the later one wins. Two disabled scrolls give
    // NoManas. An empty list has no usable scroll either, so it first gives NoManas and is then
    // corrected to NoScrolls.
    SpellBookState next = SpellBookState::Enable;
    if (!anyScroll) next = SpellBookState::NoManas;
    if (scrolls.empty()) next = SpellBookState::NoScrolls;
    _spellBookButton->NextState = next;
    // During the opponent's turn the state is just stored in NextState, and StartOwnTurn applies
    // it when the player's turn begins.
    if (_spellBookButton->CurrentState() != SpellBookState::OtherPlayerTurn) _spellBookButton->ApplyNextState();
}

void Battle::SetAbilitiesActive(bool isActive) {
    if (_buttons) _buttons->SetCanDrag(isActive);
}

void Battle::HideSkillButtons() {
    const engine::AliveGuard alive(this);
    if (!_buttons) return;
    _buttons->RemoveDraggableButtons();
    if (alive && _buttons) _buttons->SetIsVisible(false);
}

// Showing sets Enable directly; the next UpdateControls then picks the state that fits the
// scrolls. As the other methods leave an Off button alone, hiding lasts until this is called again
// with true.
void Battle::SetSpellBookVisible(bool isVisible) {
    if (_spellBookButton) _spellBookButton->SetCurrentState(isVisible ? SpellBookState::Enable : SpellBookState::Off);
}

// Marks the possible targets in one of two ways. When a skill is dragged, a line starts at the
// caster, targets are highlighted and the registry learns which ones may be chosen. In simple mode
// each target gets a marker instead, and the registry is not told. An empty list clears the
// registry's targets in both modes.
void Battle::HighlightTargets(const std::vector<SubclassSlot>& possibleTargets,
                              const std::optional<SubclassSlot>& caster, bool isSimpleMode) {
    const engine::AliveGuard alive(this);
    const std::vector<SubclassSlot> targets = possibleTargets;
    const std::optional<SubclassSlot> from = caster;
    if (!isSimpleMode) {
        if (_lineRenderer) _lineRenderer->ClearCache();
        PetView* casterView = from ? PetAt(*from) : nullptr;
        // A scroll has no caster, and a caster may have lost its view. In both cases there is no
        // point to draw from, so line and marker are switched off.
        if (from && casterView) {
            if (_lineRenderer) {
                _lineRenderer->transform()->SetPosition(casterView->transform()->position());
                _lineRenderer->gameObject()->SetActive(true);
            }
            if (_targetMarker) _targetMarker->SetActive(true);
        } else {
            if (_targetMarker) _targetMarker->SetActive(false);
            if (_lineRenderer) _lineRenderer->gameObject()->SetActive(false);
        }
        if (!alive) return;
    }
    // Old highlights and markers are removed first, or targets of the previous skill would stay
    // marked beside the new ones.
    DisableTargets();
    if (!alive) return;
    if (!targets.empty()) {
        for (const SubclassSlot& target : targets) {
            PetView* view = PetAt(target);
            if (!view) continue;
            if (isSimpleMode)
                CreateTargetMarker(*view);
            else
                view->SetHighlighted(true, true);
            if (!alive) return;
        }
        // The caster is highlighted after the targets and with a false second flag, so a creature
        // that is both ends up marked as the caster.
        if (from)
            if (PetView* casterView = PetAt(*from)) casterView->SetHighlighted(true, false);
        if (!alive || isSimpleMode) return;
    }
    if (PetsViewsContainer) PetsViewsContainer->ChooseTarget(targets);
}

void Battle::DisableTargets() {
    if (!PetsViewsContainer) return;
    const engine::AliveGuard alive(this);
    // A copy: a creature's handler may change the registry.
    const auto views = PetsViewsContainer->PetsViews;
    for (const auto& [key, view] : views) {
        if (!view) continue;
        view->SetHighlighted(false, false);
        if (!alive) return;
        // Tested again because changing the highlight may have destroyed the creature.
        if (view) DestroyTargetMarker(*view);
    }
}

void Battle::CreateTargetMarker(PetView& petView) {
    if (!_targetMarker) return;
    engine::GameObject* marker = engine::Object::Instantiate(_targetMarker.Get(), petView.transform(), false);
    if (!marker) return;
    // The copied object is the same one that HighlightTargets switches on and off, so the copy may
    // come out inactive and has to be switched on itself.
    marker->SetActive(true);
    float height = 0.0f;
    // The marker sits at the height of the collider's centre; a creature without a capsule gets it
    // at its origin.
    if (const auto* capsule = petView.GetComponent<engine::CapsuleCollider>()) height = capsule->center().y;
    marker->transform()->SetLocalPosition({0.0f, height, 0.0f});
    if (auto* target = marker->GetComponent<TargetMarker>()) target->SetIsSelectedCreature(true);
    // The marker keeps its own size whatever the creature's scale; a zero axis keeps 1.
    const engine::Vector3 scale = petView.transform()->localScale();
    // The marker is a child of the creature, so the parent's scale multiplies its own: at a
    // creature scale of 2 the marker gets 0.5, and 2 * 0.5 = 1.
    const auto inverse = [](float v) { return v != 0.0f ? 1.0f / v : 1.0f; };
    marker->transform()->SetLocalScale({inverse(scale.x), inverse(scale.y), inverse(scale.z)});
}

void Battle::DestroyTargetMarker(PetView& petView) {
    if (auto* marker = petView.GetComponentInChildren<TargetMarker>(true))
        engine::Object::Destroy(marker->gameObject());
}

// A tap on a creature means either "show its info" or "use the scroll on it". The single
// subscription is dropped before the other is made, so one tap cannot do both.
void Battle::RouteCreatureTaps(bool toScroll) {
    _creatureTaps.Dispose();
    if (!PetsViewsContainer) return;
    if (toScroll)
        _creatureTaps = PetsViewsContainer->OnCreaturePressed.Add(
            engine::WhileAlive(this, &Battle::ScrollCreaturePressedHandle));
    else
        _creatureTaps = PetsViewsContainer->OnCreaturePressed.Add(
            engine::WhileAlive(this, &Battle::CreaturePressedHandle));
}

// Starts the choice of a creature for a scroll; ScrollCreaturePressedHandle ends it with a target,
// ButtonsHighlightTargetsHandle ends it when a skill is picked up instead. Called again while a
// choice is running, it just updates the targets, since the taps are already routed.
void Battle::ChooseScrollTarget(const std::vector<SubclassSlot>& possibleTargets) {
    const engine::AliveGuard alive(this);
    const std::vector<SubclassSlot> targets = possibleTargets;
    HighlightTargets(targets, std::nullopt, false);
    if (!alive || _scrollChoosingMode) return;
    RouteCreatureTaps(true);
    if (PetsViewsContainer) {
        PetsViewsContainer->FilterTargetsOnPress = true;
        PetsViewsContainer->ChooseTarget(targets);
    }
    _scrollChoosingMode = true;
}

// Takes back what ChooseScrollTarget set: mode, tap route and filter. Highlights are not touched,
// so both callers also call DisableTargets.
void Battle::LeaveScrollChoosing() {
    _scrollChoosingMode = false;
    RouteCreatureTaps(false);
    if (PetsViewsContainer) PetsViewsContainer->FilterTargetsOnPress = false;
}

void Battle::ScrollCreaturePressedHandle(const SubclassSlot& targetInfo) {
    const engine::AliveGuard alive(this);
    // Copied because the slot may belong to the creature's view or to the target list, which are
    // changed below before it is passed on.
    const SubclassSlot target = targetInfo;
    LeaveScrollChoosing();
    if (PetsViewsContainer) PetsViewsContainer->ChooseTarget({});
    DisableTargets();
    // The controller is told last, when the choice is fully undone. If it starts a new scroll
    // choice in answer, the clean-up above cannot wipe that out.
    if (alive && ScrollTargetPressedCallback) ScrollTargetPressedCallback(target);
}

void Battle::ButtonsHighlightTargetsHandle(const std::optional<SubclassSlot>& caster, int skillIndex,
                                          bool isSimpleMode) {
    const engine::AliveGuard alive(this);
    const std::optional<SubclassSlot> from = caster;
    // Picking up a skill cancels a waiting scroll; otherwise the next tap on a creature would
    // still be taken as the scroll's target.
    if (_scrollChoosingMode) {
        LeaveScrollChoosing();
        DisableTargets();
        if (!alive) return;
    }
    OnHighlightTargets.Raise(from, skillIndex, isSimpleMode);
}

void Battle::ScrollChoosedHandle(const std::string& scrollId) {
    const engine::AliveGuard alive(this);
    // Listeners of OnScrollChoosed run before the id is used and may replace the list it comes
    // from.
    const std::string id = scrollId;
    OnScrollChoosed.Raise();
    if (alive && ScrollPressedCallback) ScrollPressedCallback(id);
}

// While the pointer is over a creature, the line ends at it and it carries a marker; both go when
// the pointer leaves. If the slot has no view, the line gets no target.
void Battle::CreatureOverHandle(bool isOver, const SubclassSlot& slot) {
    PetView* view = PetAt(slot);
    if (isOver) {
        if (_lineRenderer) _lineRenderer->SetTarget(view ? view->transform() : nullptr);
        if (view) CreateTargetMarker(*view);
        return;
    }
    if (_lineRenderer) _lineRenderer->SetTarget(nullptr);
    if (view) DestroyTargetMarker(*view);
}

void Battle::CreatureTargetedHandle(const SubclassSlot& target) {
    const engine::AliveGuard alive(this);
    const SubclassSlot slot = target;
    OnAbilityWithTargetUsed.Raise(slot);
    if (alive && _lineRenderer) _lineRenderer->ClearCache();
}

void Battle::CreaturePressedHandle(const SubclassSlot& slot) {
    if (!_isPetInfoAllowed) return;
    // Both ids are compared because the list holds both teams, and slot ids count from 0 within
    // each team: slot 0 of one side is not slot 0 of the other.
    const auto found = std::find_if(_currentBattleCreaturesCharacters.begin(), _currentBattleCreaturesCharacters.end(),
                                    [&](const SubclassBattleCreatures& creature) {
                                        return creature.Slot->SlotId == slot.SlotId &&
                                               creature.Slot->TeamId == slot.TeamId;
                                    });
    // A creature without a record has nothing to show.
    if (found == _currentBattleCreaturesCharacters.end()) return;
    const SubclassBattleCreatures creature = *found;
    // A callback set from outside takes the place of the built-in presenter, so just one of them
    // shows the creature.
    if (ShowCharactersCallback)
        ShowCharactersCallback(creature);
    else if (_charatecterPresenter)
        _charatecterPresenter->Setup(creature);
}

// The state of the button decides what a press does: a warning says why the book stays closed, and
// only Enable opens it. Listeners of OnSpellBookActivated run before the window is shown and may
// end the view, hence the check after them.
void Battle::SpellsBookPressedHandle() {
    if (!_spellBookButton) return;
    VWarning* warning = VWarning::Instance();
    switch (_spellBookButton->CurrentState()) {
    case SpellBookState::Off:
        engine::Debug::LogWarning("Spellbook is off, but click");
        return;
    case SpellBookState::NoManas:
        if (warning) warning->ShowWithLocalization("ex_not_enough_mana");
        return;
    case SpellBookState::NoScrolls:
        if (warning) warning->ShowWithLocalization("spellbook_no_scrolls");
        return;
    case SpellBookState::OtherPlayerTurn:
        if (warning) warning->ShowWithLocalization("spellbook_other_player_turn");
        return;
    case SpellBookState::Enable: {
        const engine::AliveGuard alive(this);
        OnSpellBookActivated.Raise();
        if (!alive) return;
        if (_spellBook) WindowsService::Instance().ShowWindow(_spellBook->gameObject(), 0, true, {}, false);
        InterfaceSound::Play(SPELL_BOOK_OPEN_SOUND);
        return;
    }
    }
}

void Battle::EndTurnHandle() {
    SetTurnAnimationsHook(false);
    if (BattleCacheService::Instance().IsReplay) return;
    const engine::AliveGuard alive(this);
    // The buttons go before the request is sent, so no skill can be used while the answer is
    // pending. A refusal brings them back in EndTurnAnswered.
    HideSkillButtons();
    if (!alive) return;
    if (!EndTurnRequestCallback) {
        engine::Debug::LogWarning("[Battle] nobody ends the turn");
        return;
    }
    // The controller answers once; a later answer, or one after the view is gone, is dropped.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared through a pointer because a std::function can be copied, and a flag held
    // by value would then exist once in each copy.
    EndTurnRequestCallback(engine::WhileAlive(this, [answered](Battle& me, bool success) {
        if (*answered) return;
        *answered = true;
        me.EndTurnAnswered(success);
    }));
}

void Battle::EndTurnAnswered(bool success) {
    const engine::AliveGuard alive(this);
    if (!success) {
        if (_buttons) _buttons->SetIsVisible(true);
        if (!alive) return;
        // The player may press again.
        if (_turnStatus) _turnStatus->EndTurnRefused();
        if (!alive) return;
    }
    if (_spellBookButton && _spellBookButton->CurrentState() != SpellBookState::Off)
        _spellBookButton->SetCurrentState(SpellBookState::OtherPlayerTurn);
    if (_spellBook && _spellBook->gameObject()->activeSelf())
        if (auto* animation = _spellBook->GetComponent<VWindowAnimation>()) animation->CloseHandle();
    // The targets are cleared only when the turn has really ended; after a refusal they stay for
    // the player to use.
    if (!alive || !success) return;
    if (PetsViewsContainer) PetsViewsContainer->ChooseTarget({});
    DisableTargets();
}

// Nothing happens until the result is subscribed to. Then the skill buttons and the spell book are
// hidden, the lines are played, the callback runs and the spell book returns. The skill buttons
// are not shown again here. Missing dialogs are treated like an empty list.
rx::Observable<rx::Unit> Battle::ShowDialogsRoutine(const std::optional<std::vector<SubclassDialogs>>& dialogs,
                                                    std::function<void()> callback) {
    const engine::Ref<Battle> self(this);
    const std::vector<SubclassDialogs> lines = dialogs.value_or(std::vector<SubclassDialogs>{});
    return rx::Observable<rx::Unit>::Defer([self, lines, callback]() -> rx::Observable<rx::Unit> {
        if (!self) return rx::Observable<rx::Unit>::Empty();
        if (self->_buttons) self->_buttons->SetIsVisible(false);
        // Hiding the buttons runs other code that may end the view, so the reference is tested
        // again before the next call on it.
        if (!self) return rx::Observable<rx::Unit>::Empty();
        self->SetSpellBookVisible(false);
        // The callback comes first and may end the battle view, which is why the reference is
        // tested before the spell book is shown. It is called even if the view is already gone.
        const auto finish = [self, callback] {
            if (callback) callback();
            if (self) self->SetSpellBookVisible(true);
            return rx::Unit{};
        };
        // Without lines no window is created, but the result still delivers one value, so a caller
        // that waits for it goes on in the same way.
        if (lines.empty()) {
            finish();
            return rx::Observable<rx::Unit>::Return(rx::Unit{});
        }
        engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
        VDialogs* player =
            FullscreenCreator::Create<VDialogs>(self->_dialogsTemplate.Get(), canvas ? canvas->transform() : nullptr);
        if (!player) throw std::logic_error("[Battle] the dialogs template has no dialog player");
        // Held as a reference because the window may be destroyed by something else before the
        // last line is played.
        const engine::Ref<engine::GameObject> playerObject(player->gameObject());
        rx::Observable<rx::Unit> played = player->Setup(lines);
        WindowsService::Instance().ShowWindow(player->gameObject(), 1, true, {}, false);
        return played.Take(1).Select([playerObject, finish](rx::Unit) {
            if (playerObject) engine::Object::Destroy(playerObject.Get());
            return finish();
        });
    });
}

// The player's answer is dropped, since this is a notice and not a question: the first press
// completes the routine. Without a message box it completes at once, so the caller is not held up.
rx::Observable<rx::Unit> Battle::ShowSurrenderRoutine() {
    return rx::Observable<rx::Unit>::Defer([]() -> rx::Observable<rx::Unit> {
        MessageBoxYN* box = MessageBoxYN::Instance();
        if (!box) {
            engine::Debug::LogWarning("[Battle] no message box for the surrender notice");
            return rx::Observable<rx::Unit>::Return(rx::Unit{});
        }
        return box->Setup(LocalizationService::Instance().GetValue("surrender_message"))
            .Take(1)
            .Select([](bool) { return rx::Unit{}; });
    });
}

// Returns null when there is no template, when the window cannot be made, or when it ends during
// its own animation setup. In these cases the callback has not been stored and will not run, so
// the caller has to go on by itself.
VReward* Battle::CreateRewardWindow(bool isWinner, std::function<void()> callback) {
    // A multiplayer win is recorded before the window is created, so it counts even if no window
    // appears. Once RATE_US_PVP_WIN_SHOWED is set, wins are no longer recorded.
    if (_client && _client->IsMultiplayer() && isWinner &&
        !DataStorageService::Instance().Get<bool>(RATE_US_PVP_WIN_SHOWED, false, false))
        DataStorageService::Instance().Set<bool>(RATE_US_PVP_WON, true, false);
    if (!_rewardTemplate) {
        engine::Debug::LogWarning("[Battle] no result window template");
        return nullptr;
    }
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    VReward* reward =
        FullscreenCreator::Create<VReward>(_rewardTemplate.Get(), canvas ? canvas->transform() : nullptr);
    if (!reward) return nullptr;
    const engine::Ref<VReward> alive(reward);
    reward->SetAnimation(isWinner);
    if (!alive) return nullptr;
    reward->OnClosePressedCallback = std::move(callback);
    return reward;
}
