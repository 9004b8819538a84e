#include "battle_view/Battle.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "battle/BattlePresenter.h"
#include "battle/ButtonsPresenter.h"
#include "battle/CBattleHistory.h"
#include "battle/MBattleHistoryHelper.h"
#include "battle_view/BattleFsmEvents.h"
#include "battle_view/PetsInfos.h"
#include "battle_view/TurnStatus.h"
#include "battle_view/VBattleHistory.h"
#include "battle_view/VSpellBook.h"
#include "core/AssetBundlesManager.h"
#include "core/BattleCacheService.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassSlotExt.h"
#include "rx/Rx.h"
#include "ui/CanvasFinder.h"
#include "ui/ServerRequestChain.h"
#include "ui/UserPresenter.h"
#include "ui/VLoadingProgressBar.h"
#include "ui/VLoadingScreen.h"

namespace {

std::string AssetPath(std::string pattern, const std::string& name) {
    for (std::size_t at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at + name.size()))
        pattern.replace(at, 3, name);
    return pattern;
}

bool InSomeBundle(const std::string& path) {
    const auto bundle = AssetBundlesManager::Instance().GetAssetBundleName(path);
    return bundle && !bundle->empty();
}

}  // namespace

void Battle::Awake() {
    TurnNumber = 0;
    SetIsPetInfoAllowed(true);
    if (BattleCacheService::Instance().IsReplay && _turnStatus) _turnStatus->SetIsEnabled(false);
    _effectsObjects.clear();

    // The scene's references say which player and controller this view serves; a view
    // without them only holds the registry and the team.
    if (_animationSystem) {
        if (!_fsmEvents) _fsmEvents = gameObject()->GetComponent<BattleFsmEvents>();
        if (!_fsmEvents) _fsmEvents = gameObject()->AddComponent<BattleFsmEvents>();
        ListenToPlayer(*_animationSystem);
    }
    if (_client) ListenToClient(*_client);
    SetupHistory();
}

void Battle::ListenToPlayer(CAnimationSystem& player) {
    const engine::Ref<Battle> self(this);
    // The atoms' records are shared with the other receivers: each handler copies what it keeps.
    _playerHandlers.Add(player.OnEffectAdd.Add([self](const auto& info) {
        if (self) self->EffectAddHandle(*info);
    }));
    _playerHandlers.Add(player.OnEffectModify.Add([self](const auto& info) {
        if (self) self->EffectModifyHandle(*info);
    }));
    _playerHandlers.Add(player.OnEffectEnd.Add([self](const auto& info) {
        if (self) self->EffectEndHandle(*info);
    }));
    _playerHandlers.Add(player.OnSkillUsed.Add([self](const std::string& pet, const std::string& ability, int id) {
        if (self) self->SkillUsedHandle(pet, ability, id);
    }));
    _playerHandlers.Add(player.OnReceiveDamage.Add([self](const auto& info) {
        if (self) self->ReceiveDamageHandle(*info);
    }));
    _playerHandlers.Add(player.OnReceiveHeal.Add([self](const auto& info) {
        if (self) self->ReceiveHealHandle(*info);
    }));
    _playerHandlers.Add(player.OnPetDead.Add([self](const SubclassSlot& slot, int id) {
        if (self) self->PetDeadHandle(slot, id);
    }));
    _playerHandlers.Add(player.OnDispel.Add([self](const SubclassSlot& slot, const std::string& ability) {
        if (self) self->DispelHandle(slot, ability);
    }));
    _playerHandlers.Add(player.OnScrollUsed.Add([self](const auto& info, int id) {
        if (self) self->ScrollUsedHandle(*info, id);
    }));
    _playerHandlers.Add(player.OnMissMessage.Add([self](const auto& info) {
        if (self) self->MissMessageHandle(*info);
    }));
    _playerHandlers.Add(player.OnReplacePet.Add([self](const SubclassBattleCreatures& pet) {
        if (self) self->ReplacePetHandle(pet);
    }));
    _playerHandlers.Add(player.OnMultiplayerTurnTimer.Add([self](int value, int max) {
        if (self) self->MultiplayerTurnTimerHandle(value, max);
    }));
    _playerHandlers.Add(player.OnChangeBattleCreaturesCharacters.Add([self](const Creatures& characters) {
        if (self) self->OnChangeBattleCreaturesCharacters(characters);
    }));
}

void Battle::ListenToClient(BattlePresenter& client) {
    const engine::Ref<Battle> self(this);
    client.InstantiateTeamsCallback = [self](const Creatures& own, const Creatures& opponent, const Scrolls& scrolls,
                                             BattlePresenter::Continuation done) {
        if (self) self->InstantiateTeamsHandle(own, opponent, scrolls, std::move(done));
    };
    client.LoadMapCallback = [self](const std::string& arena, BattlePresenter::Continuation done) {
        if (self) self->LoadMapHandle(arena, std::move(done));
    };
    client.ShowMapCallback = [self] {
        if (self) self->ShowMapHandle();
    };
    _clientHandlers.Add(client.OnUpdatePets.Add([self](const Creatures& own, const Creatures& opponent) {
        if (self) self->OnUpdatePetsHandle(own, opponent);
    }));
    _clientHandlers.Add(client.OnServerSideError.Add([self](const std::string& error) {
        if (self) self->ServerSideErrorHandle(error);
    }));
    _clientHandlers.Add(client.OnLoadTemplates.Add(
        [self](const std::vector<std::string>& templates, const BattlePresenter::Continuation& done) {
            if (self) self->OnLoadTemplatesHandle(templates, done);
        }));
}

void Battle::SetupHistory() {
    if (!_history || !_historyModel) return;
    _history->Setup(_historyModel->LastHistoryItems(), _historyModel->HoveredItem());
    const engine::Ref<CBattleHistory> model = _historyModel;
    _clientHandlers.Add(_history->OnHoveredItem.Add([model](int index) {
        if (model) model->HoveredItemHandle(index);
    }));
}

void Battle::OnDestroy() {
    _playerHandlers.Clear();
    _clientHandlers.Clear();
    if (!_client) return;
    _client->RestartBattleCallback = nullptr;
    _client->InstantiateTeamsCallback = nullptr;
    _client->LoadMapCallback = nullptr;
    _client->ShowMapCallback = nullptr;
}

void Battle::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_client", _client);
    visitor.Reference("_animationSystem", _animationSystem);
    visitor.Reference("_petsContainer", PetsViewsContainer);
    visitor.Reference("_buttons", _buttons);
    visitor.Reference("_spellBook", _spellBook);
    visitor.Reference("_petsInfos", _petsInfos);
    visitor.Reference("_history", _history);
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

void Battle::SetIsPetInfoAllowed(bool value) {
    _isPetInfoAllowed = value;
    if (_history) _history->Interacteble = value;
}

void Battle::SetupPlayers(const std::optional<SubclassUser>& usersInfo, int userPosition,
                          const std::optional<SubclassUser>& opponentInfo, int opponentPosition) {
    if (usersInfo && _playerInfo) _playerInfo->Setup(*usersInfo, userPosition, false);
    if (opponentInfo && _opponentInfo)
        _opponentInfo->Setup(*opponentInfo, opponentPosition, !(_client && _client->IsMultiplayer()));
    if (_turnStatus) _turnStatus->SetIsTurn(false);
}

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
    if (VLoadingScreen* screen = VLoadingScreen::Instance())
        if (VLoadingProgressBar* bar = screen->ProgressBar()) bar->Init(static_cast<float>(2 * templates.size() + 3));
    std::vector<rx::Observable<rx::Unit>> loads;
    for (const std::string& name : templates) {
        loads.push_back(PreloadPet(name));
        loads.push_back(InstantiateEffects(name));
    }
    loads.push_back(InstantiateEffects(COMMON_EFFECTS));
    const engine::Ref<Battle> self(this);
    rx::WhenAll(std::move(loads))
        .Subscribe(
            [self, callback](const std::vector<rx::Unit>&) {
                if (self && callback) callback();
            },
            [self](std::exception_ptr error) {
                if (self) self->Fail(error);
            })
        .AddTo(*this);
}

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

BattleFsmEvents* Battle::Relay() {
    if (_fsmEvents) _fsmEvents->PetsViewsContainer = PetsViewsContainer;
    return _fsmEvents.Get();
}

void Battle::SyncRelay() {
    if (!Relay()) return;
    _fsmEvents->EffectsFsms.clear();
    for (const auto& [key, machine] : _effectsFsms) _fsmEvents->EffectsFsms.push_back(machine);
    _fsmEvents->ScrollsFsms = _scrollsFsms;
}

void Battle::InstantiateTeamsHandle(const Creatures& selfTeam, const Creatures& opponentTeam, const Scrolls& scrolls,
                                    Continuation completeCallback) {
    _selfTeam = selfTeam;
    _currentBattleCreaturesCharacters = selfTeam;
    _currentBattleCreaturesCharacters.insert(_currentBattleCreaturesCharacters.end(), opponentTeam.begin(),
                                             opponentTeam.end());
    const engine::Ref<Battle> self(this);
    try {
        InstantiateTeams(selfTeam, opponentTeam);
    } catch (...) {
        if (self) Fail(std::current_exception());
        return;
    }
    if (!self) return;
    LoadScrolls(scrolls)
        .Subscribe(
            [self, scrolls, completeCallback = std::move(completeCallback)](rx::Unit) {
                if (!self) return;
                if (self->_buttons) self->_buttons->SetupAbilities(self->_selfTeam);
                if (self->_spellBook) self->_spellBook->SetSpells(scrolls);
                if (completeCallback) completeCallback();
            },
            [self](std::exception_ptr error) {
                if (self) self->Fail(error);
            })
        .AddTo(*this);
}

void Battle::InstantiateTeams(const Creatures& selfTeam, const Creatures& opponentTeam) {
    const engine::Ref<Battle> self(this);
    for (const bool friendly : {true, false}) {
        for (const SubclassBattleCreatures& pet : friendly ? selfTeam : opponentTeam) {
            auto found = _preloadedPets.find(pet.Id);
            if (found == _preloadedPets.end() || !found->second)
                throw std::runtime_error("[Battle] the creature template \"" + pet.Id + "\" was not preloaded");
            InstantiatePet(pet, found->second.Get(), friendly, GetDefaultPetPosition(friendly, pet.Slot->SlotId),
                           false);
            if (!self) return;
        }
    }
}

rx::Observable<rx::Unit> Battle::LoadScrolls(const Scrolls& scrolls) {
    std::vector<std::string> ids;
    std::vector<rx::Observable<engine::Ref<engine::GameObject>>> loads;
    for (const SubclassBattleScrolls& scroll : scrolls) {
        const std::string path = AssetPath(SCROLLS_PATH, scroll.ScrollId);
        // A scroll listed twice is loaded once.
        if (!InSomeBundle(path) || _scrollsFsms.contains(scroll.ScrollId) ||
            std::find(ids.begin(), ids.end(), scroll.ScrollId) != ids.end())
            continue;
        ids.push_back(scroll.ScrollId);
        loads.push_back(AssetBundlesManager::Instance().LoadAssetAsync<engine::GameObject>(path));
    }
    const engine::Ref<Battle> self(this);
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

void Battle::InstantiatePet(const SubclassBattleCreatures& pet, const engine::GameObject* petTemplate, bool isFriendly,
                            const engine::Vector3& position, bool isChange) {
    if (!petTemplate) throw std::invalid_argument("[Battle] no template for creature \"" + pet.Id + "\"");
    const auto* templateView = petTemplate->GetComponent<PetView>();
    if (!templateView) throw std::invalid_argument("[Battle] the template \"" + pet.Id + "\" is no creature");
    PetView* view = engine::Object::Instantiate(templateView);
    view->InstantientTargetEffectTemplates(_friendlyEffect.Get(), _enemyEffect.Get(), _friendlyEffectSelected.Get(),
                                           _enemyEffectSelected.Get());
    const SubclassSlot slot = *pet.Slot;
    view->SlotId = slot.SlotId;
    view->TeamId = slot.TeamId;
    if (isFriendly) view->RotateToEnemies();
    view->SetIsFriendly(isFriendly);
    if (!PetsViewsContainer) throw std::logic_error("[Battle] no creature registry");
    PetsViewsContainer->AddPet(*view, position, isFriendly, slot);

    engine::Transform* anchor = isFriendly ? view->UiPointSelf.Get() : view->UiPointOpponent.Get();
    if (_petsInfos) {
        if (isChange)
            _petsInfos->ChangePetInfo(pet, anchor);
        else
            _petsInfos->AddPetInfo(pet, anchor);
    }
    if (pet.Health <= 0) PetDeadHandle(slot, 0);
}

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
            [self](std::exception_ptr error) {
                if (self) self->Fail(error);
            })
        .AddTo(*this);
}

void Battle::ShowMapHandle() {
    const engine::Ref<Battle> self(this);
    if (_client)
        _client->RestartBattleCallback = [self] {
            if (self) self->RestartBattleHandle();
        };
    if (_turnStatus) _turnStatus->HideTimer();
    VLoadingScreen* screen = VLoadingScreen::Instance();
    if (!screen) {
        OnLoadingScreenHidden.Raise();
        return;
    }
    screen->SetVisible(false)
        .Subscribe([self](rx::Unit) {
            if (self) self->OnLoadingScreenHidden.Raise();
        })
        .AddTo(*this);
}

void Battle::RestartBattleHandle() {
    TurnNumber = 0;
    const engine::Ref<Battle> self(this);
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

void Battle::DestroyEffectObjects() {
    for (auto& [uid, objects] : _effectsObjects) {
        for (const auto& object : objects)
            if (object) engine::Object::Destroy(object.Get());
        objects.clear();
    }
}

void Battle::ServerSideErrorHandle(const std::string& error) {
    if (!_errorTemplate) {
        engine::Debug::LogWarning("[Battle] no error template for \"" + error + "\"");
        return;
    }
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    engine::GameObject* shown =
        engine::Object::Instantiate(_errorTemplate.Get(), canvas ? canvas->transform() : nullptr, false);
    if (auto* text = shown ? shown->GetComponentInChildren<engine::Text>(true) : nullptr) text->SetText(error);
}

// ---- the atom player's events ----

PetView* Battle::Pet(const std::string& slotKey, const char* forWhat) const {
    PetView* pet = nullptr;
    if (PetsViewsContainer) {
        auto found = PetsViewsContainer->PetsViews.find(slotKey);
        if (found != PetsViewsContainer->PetsViews.end()) pet = found->second.Get();
    }
    if (!pet) engine::Debug::LogWarning("[Battle] no pet view in slot " + slotKey + " for " + forWhat);
    return pet;
}

void Battle::EffectAddHandle(const CAnimationSystem::EffectAddInfo& effectInfo) {
    const engine::Ref<Battle> self(this);
    if (BattleFsmEvents* relay = Relay()) relay->EffectAddHandle(effectInfo);
    if (self && _petsInfos) _petsInfos->AddEffect(effectInfo);
}

void Battle::EffectAddHandle(const SubclassSlot& slot, const SubclassStatusEffects& effectInfo) {
    CAnimationSystem::EffectAddInfo info;
    info.Id = effectInfo.Id;
    info.Target = slot;
    info.Uid = effectInfo.UniqueId;
    info.Type = effectInfo.Type;
    info.Count = effectInfo.Count;
    info.Turns = effectInfo.Turns;
    info.Icon = effectInfo.Icon;
    info.Description = effectInfo.Description;
    EffectAddHandle(info);
}

void Battle::EffectModifyHandle(const CAnimationSystem::EffectAddInfo& effectInfo) {
    const engine::Ref<Battle> self(this);
    if (BattleFsmEvents* relay = Relay()) relay->EffectModifyHandle(effectInfo);
    if (self && _petsInfos) _petsInfos->ModifyEffect(effectInfo);
}

void Battle::EffectEndHandle(const CAnimationSystem::EffectEndInfo& effectInfo) {
    const engine::Ref<Battle> self(this);
    if (_petsInfos) _petsInfos->DelEffect(effectInfo);
    if (!self) return;
    auto objects = _effectsObjects.find(effectInfo.Uid);
    if (objects == _effectsObjects.end()) return;
    const std::vector<engine::Ref<engine::GameObject>> gone = std::move(objects->second);
    _effectsObjects.erase(objects);
    for (const auto& object : gone)
        if (object) engine::Object::Destroy(object.Get());
}

void Battle::SkillUsedHandle(const std::string& petId, const std::string& abilityId, int animationId) {
    if (BattleFsmEvents* relay = Relay()) relay->SkillUsedHandle(petId, abilityId, animationId);
}

void Battle::ReceiveDamageHandle(const CAnimationSystem::DamageInfo& damageInfo) {
    const engine::Ref<Battle> self(this);
    const CAnimationSystem::DamageInfo damage = damageInfo;
    if (BattleFsmEvents* relay = Relay()) relay->ReceiveDamageHandle(damage);
    if (!self) return;
    const std::string key = SubclassSlotExt::ToSlotString(damage.Target);
    if (_petsInfos) _petsInfos->PetDamage(key, damage.Value);
    if (!self) return;
    if (PetView* pet = Pet(key, "a damage text"))
        ShowPoppingText(pet->UiPointOpponent.Get(), damage.ValueText, damage.Type, false, damage.IsCritical);
}

void Battle::ReceiveHealHandle(const CAnimationSystem::HealInfo& healInfo) {
    const engine::Ref<Battle> self(this);
    const CAnimationSystem::HealInfo heal = healInfo;
    if (BattleFsmEvents* relay = Relay()) relay->ReceiveHealHandle(heal);
    if (!self) return;
    const std::string key = SubclassSlotExt::ToSlotString(heal.Target);
    if (_petsInfos) _petsInfos->PetHeal(key, heal.Value);
    if (!self) return;
    if (PetView* pet = Pet(key, "a heal text"))
        ShowPoppingText(pet->UiPointOpponent.Get(), std::to_string(heal.Value), std::string("direct"), true, false);
}

void Battle::PetDeadHandle(const SubclassSlot& petSlotId, int animationId) {
    const engine::Ref<Battle> self(this);
    const SubclassSlot slot = petSlotId;
    if (BattleFsmEvents* relay = Relay()) relay->PetDeadHandle(slot, animationId);
    if (self && _petsInfos) _petsInfos->SetPetInfoVisibility(SubclassSlotExt::ToSlotString(slot), false);
}

void Battle::DispelHandle(const SubclassSlot& targetId, const std::string& abilityId) {
    if (BattleFsmEvents* relay = Relay()) relay->DispelHandle(targetId, abilityId);
}

void Battle::ScrollUsedHandle(const CAnimationSystem::ScrollInfo& info, int animationId) {
    if (BattleFsmEvents* relay = Relay()) relay->ScrollUsedHandle(info, animationId);
}

void Battle::MissMessageHandle(const CAnimationSystem::MissInfo& missMessage) {
    if (PetView* pet = Pet(SubclassSlotExt::ToSlotString(missMessage.Target), "a miss text"))
        ShowPoppingText(pet->UiPointOpponent.Get(), missMessage.Message, std::string("Physical"), false, false);
}

void Battle::ReplacePetHandle(const SubclassBattleCreatures& pet) {
    const engine::Ref<Battle> self(this);
    const SubclassBattleCreatures creature = pet;
    MBattleHistoryHelper::Instance().RemovePet(creature);
    MBattleHistoryHelper::Instance().AddPet(creature);
    const SubclassSlot slot = *creature.Slot;
    const bool own = TeamId && slot.TeamId == *TeamId;
    if (own) {
        auto same = std::find_if(_selfTeam.begin(), _selfTeam.end(),
                                 [&](const SubclassBattleCreatures& c) { return c.Slot->SlotId == slot.SlotId; });
        if (same != _selfTeam.end())
            *same = creature;
        else
            _selfTeam.push_back(creature);
        if (_buttons) {
            _buttons->Clear();
            _buttons->SetupAbilities(_selfTeam);
        }
    }
    const std::string key = SubclassSlotExt::ToSlotString(slot);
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

void Battle::OnChangeBattleCreaturesCharacters(const Creatures& characters) {
    _currentBattleCreaturesCharacters = characters;
}

void Battle::TurnAnimationsPlayedHandle() { OnTurnAnimationsPlayed.Raise(TurnNumber); }

void Battle::OnUpdatePetsHandle(const Creatures& selfTeam, const Creatures& opponentTeam) {
    const engine::Ref<Battle> self(this);
    // Copies: a handler below may change the controller's lists.
    const Creatures own = selfTeam;
    const Creatures opponent = opponentTeam;
    DestroyEffectObjects();
    _effectsObjects.clear();
    RefreshTeam(own, true);
    if (self) RefreshTeam(opponent, false);
}

void Battle::RefreshTeam(const Creatures& team, bool isSelf) {
    const engine::Ref<Battle> self(this);
    for (const SubclassBattleCreatures& pet : team) {
        const SubclassSlot slot = *pet.Slot;
        const std::string key = SubclassSlotExt::ToSlotString(slot);
        // Setting a plate's visibility clears its effect icons, so it comes before the
        // effects are put back on it.
        if (_petsInfos) _petsInfos->SetPetInfoVisibility(key, pet.Health > 0);
        if (!self) return;
        const std::vector<SubclassStatusEffects> effects = *pet.StatusEffects;
        for (const SubclassStatusEffects& effect : effects) {
            EffectAddHandle(slot, effect);
            if (!self) return;
        }
        PetView* view = Pet(key, "a refresh");
        if (!view) continue;
        const engine::Ref<PetView> alive(view);
        if (_petsInfos) _petsInfos->ChangePetInfo(pet, isSelf ? view->UiPointSelf.Get() : view->UiPointOpponent.Get());
        if (!self || !alive) return;
        if (pet.Health <= 0) {
            if (view->gameObject()->activeInHierarchy()) PetDeadHandle(slot, 0);
        } else {
            view->gameObject()->SetActive(true);
        }
        if (!self) return;
    }
}

VPoppingText* Battle::ShowPoppingText(engine::Transform* point, const std::string& message,
                                      const std::optional<std::string>& damageType, bool healing, bool isCritical) {
    return _poppingTexts.ShowPoppingText(point, message, damageType, healing, isCritical);
}

void Battle::AddEffectObject(int uid, engine::GameObject* effect) { _effectsObjects[uid].push_back(effect); }
