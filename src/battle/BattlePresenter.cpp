#include "battle/BattlePresenter.h"

#include <stdexcept>
#include <utility>

#include "battle/CAnimationSystem.h"
#include "battle/MBattleHistoryHelper.h"
#include "battle_view/Battle.h"
#include "core/BattleCacheService.h"
#include "core/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "net/MainServerService.h"
#include "net/api/ServerMessageException.h"
#include "net/api/ServerRequest.h"
#include "ui/ErrorWindow.h"
#include "ui/MessageBoxYN.h"
#include "ui/ServerRequestChain.h"

void BattlePresenter::Awake() {
    // A connection that closes under the battle is shown once, with its reason.
    const engine::Ref<BattlePresenter> self(this);
    MainServerService::Instance()
        .OnCloseAsObservable()
        .First()
        .Subscribe(
            [self](const std::string& reason) {
                if (self) self->ShowFailure(std::make_exception_ptr(std::runtime_error(reason)));
            },
            [](std::exception_ptr) {})
        .AddTo(*this);
}

void BattlePresenter::Start() {
    engine::Resources::UnloadUnusedAssets();
    _battleView = gameObject()->GetComponent<Battle>();
    _userId = MainServerService::UserId();
    MBattleHistoryHelper::Instance().ClearAll();
    if (BattleCacheService::Instance().IsReplay) return;

    const engine::Ref<BattlePresenter> self(this);
    ServerRequest::BattleBattleOnConnect(MainServerService::BattleId)
        .Subscribe(
            [self](const BattleBattleOnConnectResponse& response) {
                if (!self || self->_stopped) return;
                try {
                    self->BattleOnConnectInitializeHandle(response);
                } catch (...) {
                    self->ConnectFailed(std::current_exception());
                }
            },
            [self](std::exception_ptr error) {
                if (self) self->ConnectFailed(error);
            })
        .AddTo(*this);
}

void BattlePresenter::BattleOnConnectInitializeHandle(const BattleBattleOnConnectResponse& response) {
    _initializeResponse = response;
    Arena = response.Arena;
    Battle::MissionId = std::to_string(response.CompanyId) + "_" + std::to_string(response.MarkerId);

    const engine::Ref<BattlePresenter> self(this);
    LeaveTopic();
    _topic = BattleTopic::Join(
        MainServerService::BattleId,
        [self](MEventsResponse batch) {
            if (self) self->_eventsBuffer.push_back(std::move(batch));
        },
        [self] {
            if (!self || self->_stopped) return;
            try {
                self->SubscribedToBattle();
            } catch (...) {
                self->ShowFailure(std::current_exception());
            }
        },
        [self](std::exception_ptr error) {
            if (self) self->ShowFailure(error);
        });
}

void BattlePresenter::SubscribedToBattle() {
    if (!_initializeResponse) return;
    const SubclassPlayerData* own = OwnData();
    const SubclassPlayerData* opponent = OpponentData();
    if (!own || !opponent) throw std::runtime_error("[BattlePresenter] the battle's connect reply lacks a side");

    _currentScrollsInfos = own->BattleControl ? own->BattleControl->BattleScrolls : Scrolls{};
    // A battle decided before the join goes straight to its end; the end of the battle
    // takes it from here.
    if (own->Lose || opponent->Lose) {
        engine::Debug::Log(std::string("[BattlePresenter] the battle is already ") + (own->Lose ? "lost" : "won"));
        return;
    }

    MBattleHistoryHelper::Instance().Init(*_initializeResponse, false);
    if (_battleView) _battleView->TeamId = own->TeamId;

    const Creatures ownCreatures = own->BattleCreatures;
    const Creatures opponentCreatures = opponent->BattleCreatures;
    const Scrolls scrolls = _currentScrollsInfos;
    const std::vector<std::string> prefabs = _initializeResponse->Prefabs;
    OnLoadTemplates.Raise(prefabs,
                          Once([ownCreatures, opponentCreatures, scrolls](BattlePresenter& presenter) {
                              if (presenter.InstantiateTeamsCallback)
                                  presenter.InstantiateTeamsCallback(
                                      ownCreatures, opponentCreatures, scrolls,
                                      presenter.Once([](BattlePresenter& p) { p.TeamsInstantiatedHandle(); }));
                          }));
}

void BattlePresenter::TeamsInstantiatedHandle() {
    _teamsInstantiated = true;
    if (LoadMapCallback && _initializeResponse)
        LoadMapCallback(_initializeResponse->Arena, Once([](BattlePresenter& p) { p.MapLoadedHandle(); }));
}

void BattlePresenter::MapLoadedHandle() {
    const engine::Ref<BattlePresenter> self(this);
    const bool entered = OwnData() && OwnData()->Enter;
    std::vector<SubclassPlayerData> sides;
    for (const SubclassPlayerData* side : {OwnData(), OpponentData()})
        if (side) sides.push_back(*side);
    // The view's handler may end the scene.
    for (const auto& side : sides) {
        ChangeManaHandle(side.User.Uid, side.Mana, side.ManaMax);
        if (!self || _stopped) return;
    }

    ServerRequest::BattleEnter(MainServerService::BattleId)
        .Subscribe(
            [self, entered](const BaseResponse&) {
                // A player back in a battle sees the field at once; a new battle shows it
                // with its start sequence.
                if (self && entered && self->ShowMapCallback) self->ShowMapCallback();
            },
            [self](std::exception_ptr error) {
                if (self) self->ShowFailure(error);
            })
        .AddTo(*this);
}

void BattlePresenter::ChangeManaHandle(int userId, int mana, int manaMax) {
    if (ChangeManaCallback) ChangeManaCallback(userId, mana, manaMax);
}

void BattlePresenter::Update() {
    if (_playMode || !_teamsInstantiated || _eventsBuffer.empty()) return;
    CAnimationSystem* player = AnimationSystem();
    if (!player) return;
    MEventsResponse batch = std::move(_eventsBuffer.front());
    _eventsBuffer.pop_front();
    _playMode = true;
    player->EnqueueAtoms(std::move(batch.AnimationAtoms));
    const engine::Ref<BattlePresenter> self(this);
    StartCoroutine(player->PlayAtoms([self] {
        if (self) self->AnimationSystemAllPlayed();
    }));
}

void BattlePresenter::AnimationSystemAllPlayed() { _playMode = false; }

void BattlePresenter::OnDestroy() { LeaveTopic(); }

BattlePresenter::Continuation BattlePresenter::Once(std::function<void(BattlePresenter&)> next) {
    const engine::Ref<BattlePresenter> self(this);
    auto called = std::make_shared<bool>(false);
    return [self, called, next = std::move(next)] {
        if (*called || !self || self->_stopped) return;
        *called = true;
        next(*self.Get());
    };
}

void BattlePresenter::ConnectFailed(const std::exception_ptr& error) {
    _stopped = true;
    if (!error) return ShowFailure(error);
    // A refusal for the player is read in the message box; after it the game goes back the
    // way the error window's OK goes, instead of staying behind the loading screen.
    try {
        std::rethrow_exception(error);
    } catch (const ServerMessageException& refusal) {
        if (MessageBoxYN* box = MessageBoxYN::Instance()) {
            box->Setup(LocalizationService::Instance().GetDescriptions(refusal.UserMessageForLocalize))
                .Subscribe([](bool) {
                    if (ErrorWindow* window = ErrorWindow::Instance()) window->OkButtonPressedHandle();
                });
            return;
        }
    } catch (...) {
    }
    ShowFailure(error);
}

void BattlePresenter::ShowFailure(const std::exception_ptr& error) {
    _stopped = true;
    LeaveTopic();
    ServerRequestChain::ShowFailure(error);
}

const SubclassPlayerData* BattlePresenter::OwnData() const {
    if (!_initializeResponse) return nullptr;
    const int userId = MainServerService::UserId();
    for (const auto& side : _initializeResponse->PlayerData)
        if (side.User.Uid == userId) return &side;
    return nullptr;
}

const SubclassPlayerData* BattlePresenter::OpponentData() const {
    if (!_initializeResponse) return nullptr;
    const int userId = MainServerService::UserId();
    for (const auto& side : _initializeResponse->PlayerData)
        if (side.User.Uid != userId) return &side;
    return nullptr;
}

void BattlePresenter::LeaveTopic() {
    if (_topic) _topic->Leave();
}

CAnimationSystem* BattlePresenter::AnimationSystem() const {
    if (auto* own = gameObject()->GetComponent<CAnimationSystem>()) return own;
    return CAnimationSystem::Instance();
}
