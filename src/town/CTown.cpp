/*
 * Runs the town scene from loading to leaving. Awake hooks up the session errors, the sign-in and
 * the press handlers; Start places the buildings and decorations, and once they are counted
 * SendStartBatch asks the server for the data that fills the shared caches. The result of that
 * batch decides how the loading screen goes away. Afterwards presses in the town and on the panel,
 * and a pending link held by BuildingsService, end in RequestWindow, which queues a window.
 * _batchSent, _leaving and _askingToQuit keep the batch, the move to the map and the quit question
 * from being started twice.
 */
#include "town/CTown.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "battle_view/VReward.h"
#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/profile/ProfileService.h"
#include "core/sdk/EmailService.h"
#include "core/social/AuthenticatorService.h"
#include "core/social/SocialService.h"
#include "core/storage/DataStorageService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/Barrack.h"
#include "creatures/BarrackPresenter.h"
#include "creatures/CraftPresenter.h"
#include "creatures/InventoryPresenter.h"
#include "creatures/InventoryService.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "guild/ChatService.h"
#include "net/MainServerService.h"
#include "net/ServerConstants.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/ProfileDailyRewardDailyRewardListResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "net/api/ServerMessageException.h"
#include "net/api/ServerRequest.h"
#include "progress/CMailBox.h"
#include "progress/IQuestNotices.h"
#include "progress/NewsDailyOrderQuests.h"
#include "progress/QuestDialogPresenter.h"
#include "progress/QuestsCacheService.h"
#include "progress/QuestsPresenter.h"
#include "rx/TimeoutException.h"
#include "shop/VShop.h"
#include "town/AlchemyPresenter.h"
#include "town/ArenaRankPresenter.h"
#include "town/BarrackNotificationService.h"
#include "town/BuildingsService.h"
#include "town/CEngineer.h"
#include "town/DailyRewardsNotificationService.h"
#include "town/DailyRewardsPresenter.h"
#include "town/EngineerNotificationService.h"
#include "town/ProfilePresenter.h"
#include "town/QuestsNotificationService.h"
#include "town/ShopNotificationService.h"
#include "town/GuildNotificationService.h"
#include "guild/GuildPresenter.h"
#include "town/MagicTowerNotificationService.h"
#include "town/VBuilding.h"
#include "town/VTown.h"
#include "town/VTownPanel.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/windows/FullscreenCreator.h"
#include "ui/windows/SceneTransition.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

// Where the panel's quests, chat and daily rewards badges come from. The badge services
// and the chat service join here; until then their badges stay at Nothing.
VTownPanel::BadgeSources TownPanelBadges() {
    VTownPanel::BadgeSources sources;
    sources.Quests = QuestsNotificationService::Instance().AvaliableQuests().AsObservable();
    // The event only tells that a message came; the function beside it decides whether anything is
    // unread, stopping at the first channel that has such a message. No channels, or only empty
    // entries, count as read.
    sources.Chat = VTownPanel::ChatBadge{ChatService::Instance().NewMessageArrive(), [] {
                                             for (const auto& [id, channel] : ChatService::Instance().Chats())
                                                 if (channel && channel->HasUnreadMessage()) return true;
                                             return false;
                                         }};
    DailyRewardsNotificationService& daily = DailyRewardsNotificationService::Instance();
    sources.DailyRewards = VTownPanel::DailyRewardsBadge{
        daily.AvaliableRewardsFlag().AsObservable(),
        [] { return DailyRewardsNotificationService::Instance().NeedShowDialog(); },
        [] { DailyRewardsNotificationService::Instance().DialogShowed(); }};
    return sources;
}

// Turns a missing component into a null window, which RequestWindow reports instead of showing.
engine::GameObject* ObjectOf(const engine::Component* component) {
    return component ? component->gameObject() : nullptr;
}

// Runs `handler` on the event's first raise only; the watch also ends with `owner`.
void OnceWhileAlive(const rx::Event<>& event, engine::Component& owner, std::function<void()> handler) {
    // The handler needs the subscription that Add returns only after the handler has been passed
    // in, so both share a slot that is filled afterwards.
    auto watch = std::make_shared<rx::Disposable>();
    *watch = event.Add([watch, handler = std::move(handler)] {
        // Ended before the handler runs, so that a raise caused by the handler does not call it
        // again.
        watch->Dispose();
        handler();
    });
    rx::AddTo(rx::Disposable::Create([watch] { watch->Dispose(); }), owner);
}

}  // namespace

void CTown::Awake() {
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetRandomizeSprites(true);

    // One error and one close of the session each reach the error dialog.
    MainServerService& server = MainServerService::Instance();
    rx::AddTo(server.OnErrorAsObservable().Take(1).Subscribe([](std::exception_ptr error) {
        if (ErrorWindow* window = ErrorWindow::Instance()) window->SubscribeHandle(error);
    }),
              *this);
    // The reason comes as text, but the dialog takes an exception, hence the wrapping.
    rx::AddTo(server.OnCloseAsObservable().Take(1).Subscribe([](const std::string& reason) {
        if (ErrorWindow* window = ErrorWindow::Instance())
            window->SubscribeHandle(std::make_exception_ptr(std::runtime_error(reason)));
    }),
              *this);

    // The sign-in outlives the town: the link is made once per run whatever scene is up.
    SocialService::Instance().Authenticate().Subscribe(
        [](rx::Unit) {
            // Runs after the sign-in has succeeded, when the user information it passes on belongs
            // to a signed-in user.
            AuthenticatorService::Instance().Link(SocialService::Instance().GetUserInformation());
        },
        [](std::exception_ptr error) {
            // A timeout is logged as a warning and any other failure as an exception; neither
            // holds up the town.
            try {
                std::rethrow_exception(error);
            } catch (const rx::TimeoutException&) {
                engine::Debug::LogWarning(AUTHENTICATION_TIMEOUT_WARNING);
            } catch (...) {
                engine::Debug::LogException(std::current_exception());
            }
        });

    // If the canvas, its child or the component is missing, _townUiPanel stays empty, and for that
    // reason its users test it first.
    if (engine::Canvas* canvas = CanvasFinder::DefaultCanvas())
        if (engine::Transform* panels = canvas->transform()->Find(PANELS))
            _townUiPanel = panels->GetComponent<VTownPanel>();
    // Follows the panel lookup, because AttachHandlers reads _townUiPanel once and would attach
    // nothing to a panel found later.
    AttachHandlers();
    FollowBarrackNews();
}

void CTown::AttachHandlers() {
    // Each subscription goes into _handlers, which OnDestroy disposes of as a whole.
    const auto attach = [this](const rx::Event<>& event, void (CTown::*handler)()) {
        _handlers.Add(event.Add(engine::WhileAlive(this, handler)));
    };
    if (VTown* view = _townView.Get()) {
        attach(view->OnGatePressed, &CTown::OnGatePressedHandle);
        attach(view->OnTownHallPressed, &CTown::GuildClickHandle);
        attach(view->OnMagicTowerPressed, &CTown::MagicTowerPressedHandle);
        attach(view->OnMarketPressed, &CTown::MarketPressedHandle);
        attach(view->OnStatuePressed, &CTown::StatuePressedHandle);
        attach(view->OnCavePressed, &CTown::CavePressedHandle);
        attach(view->OnBarrackPressed, &CTown::BarrackPressedHandle);
        attach(view->OnEngineerPressed, &CTown::EngineerClickHandle);
        attach(view->OnProfilePressed, &CTown::ProfileClickHandle);
    }
    // Some panel buttons share a handler with a building: map with gate, guild with town hall, PvP
    // with statue. A change to one of these handlers therefore changes both ways in.
    if (VTownPanel* panel = _townUiPanel.Get()) {
        attach(panel->OnMapPressed, &CTown::OnGatePressedHandle);
        attach(panel->OnGuildPressed, &CTown::GuildClickHandle);
        attach(panel->OnPvpPressed, &CTown::StatuePressedHandle);
        attach(panel->OnQuestsPressed, &CTown::QuestsPressedHandle);
        attach(panel->OnMailboxPressed, &CTown::MailboxClickHandle);
        attach(panel->OnChatPressed, &CTown::ChatClickHandle);
        attach(panel->OnDailyRewardsPressed, &CTown::DailyRewardsClickHandle);
    }
    // This event belongs to a service that is not part of the scene, so the subscription has to be
    // ended with the town.
    attach(DailyRewardsNotificationService::Instance().OnDialogDue(), &CTown::DailyRewardsClickHandle);
}

void CTown::OnDestroy() {
    // Ends the presses, the dialog event and the progress bar's event; subscriptions made with
    // AddTo are tied to the component separately.
    _handlers.Dispose();
}

void CTown::Start() {
    // Frees assets nothing refers to any longer before the town's objects are placed.
    engine::Resources::UnloadUnusedAssets();
    const BuildingsService& buildings = BuildingsService::Instance();
    // The number the progress bar has to reach: 9 buildings and 4 decorations make 13. It is taken
    // once, so decorations added later do not move the goal.
    _totalLoadingBuildings = buildings.Buildings().Count() + buildings.Decorations().Count();
    VLoadingScreen* screen = VLoadingScreen::Instance();
    _progressBar = screen ? screen->ProgressBar() : nullptr;
    if (_progressBar) {
        _progressBar->Init(static_cast<float>(_totalLoadingBuildings));
        // The bar counts the placed objects; the batch goes once, when the last one is in.
        _handlers.Add(_progressBar->OnProgressShown.Add(engine::WhileAlive(this, [](CTown& me, float value) {
            // The bar reports floats, so the value is cut to an integer first. With 13 objects, 12
            // does nothing and 13 sends the batch.
            if (static_cast<int>(value) == me._totalLoadingBuildings) me.SendStartBatch();
        })));
    }
    // Placing objects runs code of the view and the bar, which may destroy this component; the
    // guard is asked before Start goes on using members.
    const engine::AliveGuard alive(this);
    PlaceTown();
    if (!alive) return;
    // Starts after PlaceTown has handed over the present decorations, so this follows later
    // changes to the dictionary and does not add the first ones twice.
    FollowDecorations();
    FollowChatWindow();
    // Without a bar nothing counts the objects, and an empty town has none to count: the
    // town goes on once they are handed over.
    if (!_progressBar || static_cast<int>(_progressBar->Value()) == _totalLoadingBuildings) SendStartBatch();
}

// The chat is optional, and without a window animation there is no close event to follow, so the
// flag is then left alone.
void CTown::FollowChatWindow() {
    VWindowAnimation* animation = _chat ? _chat->GetComponent<VWindowAnimation>() : nullptr;
    if (!animation) return;
    // The chat badge listens again once the chat has gone.
    rx::AddTo(animation->OnClosed().Add(engine::WhileAlive(this,
                                                           [](CTown& me) {
                                                               if (me._townUiPanel)
                                                                   me._townUiPanel->IgnoreNewMsgNotif = false;
                                                           })),
              *this);
}

void CTown::PlaceTown() {
    if (!_townView) return;
    // Copies: a placement may change the model's dictionaries.
    std::vector<BuildingsService::Building> models;
    for (const auto& [id, model] : BuildingsService::Instance().Buildings()) models.push_back(model);
    // Prefab names are enough here, since AddDecoration takes nothing else from the model.
    std::vector<std::string> decorations;
    for (const auto& [id, decoration] : BuildingsService::Instance().Decorations())
        decorations.push_back(decoration.Prefab);
    const engine::AliveGuard alive(this);
    for (const auto& model : models) {
        // Asked before each object, because the previous placement may have ended this component
        // or the view.
        if (!alive || !_townView) return;
        _townView->AddBuilding(model, _progressBar.Get());
    }
    for (const auto& name : decorations) {
        if (!alive || !_townView) return;
        _townView->AddDecoration(name, _progressBar.Get());
    }
}

// Keeps the view in step with the decorations in the model, which the start batch and a finished
// upgrade both update. The view knows decorations by prefab name, so removal goes by the name in
// the old value and not by the id. Additions pass no progress bar, as the loading count covers
// just the first placement.
void CTown::FollowDecorations() {
    const auto& decorations = BuildingsService::Instance().Decorations();
    using Add = rx::DictionaryAddEvent<std::string, SubclassDecorations>;
    using Replace = rx::DictionaryReplaceEvent<std::string, SubclassDecorations>;
    using Remove = rx::DictionaryRemoveEvent<std::string, SubclassDecorations>;
    rx::AddTo(decorations.ObserveAdd().Subscribe(engine::WhileAlive(this,
                                                                    [](CTown& me, const Add& added) {
                                                                        if (me._townView)
                                                                            me._townView->AddDecoration(
                                                                                added.Value.Prefab, nullptr);
                                                                    })),
              *this);
    rx::AddTo(decorations.ObserveReplace().Subscribe(
                  engine::WhileAlive(this,
                                     [](CTown& me, const Replace& replaced) {
                                         if (!me._townView) return;
                                         // The old one goes first: if both values name the same
                                         // prefab, adding first would let the removal by name hit
                                         // the new one.
                                         me._townView->DelDecoration(replaced.OldValue.Prefab);
                                         if (me._townView)
                                             me._townView->AddDecoration(replaced.NewValue.Prefab, nullptr);
                                     })),
              *this);
    rx::AddTo(decorations.ObserveRemove().Subscribe(engine::WhileAlive(this,
                                                                       [](CTown& me, const Remove& removed) {
                                                                           if (me._townView)
                                                                               me._townView->DelDecoration(
                                                                                   removed.Value.Prefab);
                                                                       })),
              *this);
}

void CTown::Update() {
    // With a window open, Escape is left to that window and no quit question appears.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !WindowsService::Instance().HasOpenWindow())
        AskToQuit();
}

void CTown::AskToQuit() {
    MessageBoxYN* box = MessageBoxYN::Instance();
    // The box's own Escape answers an open question: it is not asked again over it.
    if (!box || _askingToQuit) return;
    // Set before the question is shown, because an answer given at once would clear the flag first
    // and leave it set for good.
    _askingToQuit = true;
    // Shared by the answer, the error and the completion, so that however the box ends the
    // question can be asked again. Clearing the flag twice changes nothing.
    const auto done = engine::WhileAlive(this, [](CTown& me) { me._askingToQuit = false; });
    rx::AddTo(box->Setup(LocalizationService::Instance().GetValue(EXIT_REQUEST_KEY), MessageBoxYN::BUTTON_YES,
                         MessageBoxYN::BUTTON_NO)
                  .Subscribe(
                      [done](bool yes) {
                          done();
                          if (yes) engine::Application::Quit();
                      },
                      [done](std::exception_ptr) { done(); }, [done] { done(); }),
              *this);
}

void CTown::SendStartBatch() {
    // Both the progress event and the end of Start lead here, and when the last object is placed
    // inside PlaceTown both do so in one run. The first call passes and the others return.
    if (std::exchange(_batchSent, true)) return;
    if (_townUiPanel) {
        // Setting up the badges runs subscribers, so the component may be gone before the requests
        // are made.
        const engine::AliveGuard alive(this);
        _townUiPanel->Setup(TownPanelBadges());
        if (!alive) return;
    }
    MainServerService& server = MainServerService::Instance();
    // The requests from here to BatchEnd form one batch with one result; a request meant for it
    // has to be made between the two calls.
    server.BatchStart();
    rx::AddTo(ServerRequest::ProfileGetInfo().Subscribe(engine::WhileAlive(this, &CTown::ProfileInfoHandle)),
              *this);
    rx::AddTo(
        ServerRequest::ProfileItemsGet({SCROLL_TAG}).Subscribe([](const ProfileItemsGetResponse& answer) {
            // Replaces the items with the scroll tag and names no other tag, so this answer is no
            // full inventory.
            InventoryService::Instance().ReplaceItemsByTags(answer.Reward, {SCROLL_TAG});
        }),
        *this);
    rx::AddTo(ServerRequest::ProfileTownView().Subscribe([](const ProfileTownViewResponse& answer) {
        // The buildings are updated first, so that the lock below is put on the barrack as this
        // answer left it.
        BuildingsService& buildings = BuildingsService::Instance();
        buildings.UpdateBuildings(answer.Buildings);
        buildings.UpdateDecorations(answer.Decorations);
        // The barrack opens only once the quest tutorial has led the player there.
        if (!DataStorageService::Instance().Get<bool>(ONTOWNGOTOBARRACK, false, false))
            buildings.SetBuildingLocked(BuildingsService::BARRACK_ID, true,
                                        LocalizationService::Instance().GetValue(BARRACK_LOCK_KEY));
    }),
              *this);
    rx::AddTo(
        ServerRequest::ProfileTownUpgradeView().Subscribe([](const ProfileTownUpgradeViewResponse& answer) {
            BuildingsService::Instance().SetupBuildingsUpgrade(answer.TownUpgrades);
        }),
        *this);
    // The badge service keeps the calendar and asks for the dialog when it is due.
    rx::AddTo(ServerRequest::ProfileDailyRewardDailyRewardList().Subscribe(
                  [](const ProfileDailyRewardDailyRewardListResponse& calendar) {
                      DailyRewardsNotificationService::Instance().TownCalendarAnswered(calendar);
                  }),
              *this);
    // One success or failure stands for the whole batch, separate from the handlers of the single
    // answers above.
    rx::AddTo(server.BatchEnd().Subscribe(
                  engine::WhileAlive(
                      this, [](CTown& me, const MainServerService::BatchRecords&) { me.BatchSucceeded(); }),
                  engine::WhileAlive(this, &CTown::BatchFailed)),
              *this);

    // From here on nothing waits for the batch: the news window and the badges are set up while
    // its answers may still be on their way.
    ShowNewsDailyQuests();
    FollowBuildingBadges();
    // The event's flag is ignored, because GuildChangeStep reads the membership from the cached
    // profile.
    rx::AddTo(ProfileService::Instance().OnGuildUpdated().Add(
                  engine::WhileAlive(this, [](CTown& me, bool) { me.GuildChangeStep(); })),
              *this);
}

void CTown::ShowNewsDailyQuests() {
    const auto notices = IQuestNotices::Installed();
    // Without installed notices, or with none pending, nothing is created and the flag is left as
    // it is.
    if (!notices || !notices->AvaliableNewDailyAndOrderQuestsAfterLaunche()) return;
    if (_newsDailyOrderQuestsTemplate) {
        auto* news = FullscreenCreator::Create<NewsDailyOrderQuests>(_newsDailyOrderQuestsTemplate.Get(),
                                                                     _windowsContainer.Get());
        // Created hidden, so that the window queue decides when it appears.
        news->gameObject()->SetActive(false);
        WindowsService::Instance().ShowWindow(news->gameObject(), WindowsService::ZERO_LEVEL);
    }
    // Cleared even when there was no template to show, so the next visit to the town does not try
    // again.
    notices->SetAvaliableNewDailyAndOrderQuestsAfterLaunche(false);
}

void CTown::ProfileInfoHandle(const ProfileGetInfoResponse& profile) {
    // Stored before anything else, because IsGuildMember at the end of this method reads the cache
    // and not the argument.
    ProfileService::Instance().ProfileCache = profile;
    if (_townView) _townView->SetupPlayer(profile.User, profile.PvpRandomPosition);
    // Three cases: without a guild nothing more is asked; with a request still pending the guild
    // is read but the chats are not; a member gets both.
    if (profile.GuildId != ServerConstants::NO_GUILD_ID) {
        rx::AddTo(ServerRequest::GuildsGetGuildInfo().Subscribe(
                      [](const GuildsGetGuildInfoResponse& guild) {
                          ProfileService::Instance().GuildCache = guild;
                          // Comes after the cache is filled, so the badge service finds the new
                          // guild there.
                          GuildNotificationService::Instance().GuildInfoGetready();
                      },
                      [](std::exception_ptr error) { ServerRequestChain::ShowError(error); }),
                  *this);
        if (profile.GuildRankId != ServerConstants::GuildRankId::REQUEST) SendGetChats();
    }
    if (_townUiPanel) _townUiPanel->SetIsVisibleChat(IsGuildMember());
}

void CTown::SendGetChats() {
    rx::AddTo(ServerRequest::ChatGetChats().Subscribe(
                  engine::WhileAlive(this, &CTown::ApplyChats),
                  // A failed chat list changes nothing: the chat button keeps its state.
                  [](std::exception_ptr error) { engine::Debug::LogException(error); }),
              *this);
}

// Shared by the first chat request and the one made after joining a guild, so both store the
// channels and the message size limit alike.
void CTown::ApplyChats(const ChatGetChatsResponse& answer) {
    ChatService& chats = ChatService::Instance();
    chats.AddChats(answer.Chats);
    chats.SetMaxMessageSize(answer.MaxMessageSize);
}

// A profile not yet loaded counts as no member. Someone whose request is pending already carries a
// guild id, so the rank has to be checked as well.
bool CTown::IsGuildMember() {
    const auto& profile = ProfileService::Instance().ProfileCache;
    return profile && profile->GuildId != ServerConstants::NO_GUILD_ID &&
           profile->GuildRankId != ServerConstants::GuildRankId::REQUEST;
}

// Brings the chat in line with a changed membership: a new member gets the button and, if needed,
// the channels, while someone who has left loses the button and an open chat window.
void CTown::GuildChangeStep() {
    const bool member = IsGuildMember();
    if (_townUiPanel) _townUiPanel->SetIsVisibleChat(member);
    if (member) {
        // A guild chat already held means the channels were loaded before, so they are not asked
        // for again.
        if (ChatService::Instance().GetGuildChat()) return;
        rx::AddTo(ServerRequest::ChatGetChats().Subscribe(
                      engine::WhileAlive(this,
                                         [](CTown& me, const ChatGetChatsResponse& answer) {
                                             me.ApplyChats(answer);
                                             if (me._townUiPanel) me._townUiPanel->SetIsVisibleChat(true);
                                         }),
                      [](std::exception_ptr error) { engine::Debug::LogException(error); }),
                  *this);
        // Keeps a member from reaching the lines below, which close the chat.
        return;
    }
    // A hidden chat is left alone; only one on screen is closed through its animation.
    if (_chat && _chat->activeSelf())
        if (auto* animation = _chat->GetComponent<VWindowAnimation>()) animation->CloseHandle();
}

void CTown::BatchSucceeded() {
    rx::AddTo(QuestsCacheService::Instance().QuestsShowSubcscribe(_dialogsTemplate.Get(),
                                                                  _questDialogPresenter.Get()),
              *this);
    // Waits one frame so that a reward window queued below is already in the queue. The linked
    // window then comes in last, which is the one ForceShowLastWindow picks.
    rx::AddTo(rx::NextFrame().Subscribe(
                  engine::WhileAlive(this, [](CTown& me, rx::Unit) { me.ActionOpeningBuilding(); })),
              *this);
    // Queued while the loading screen is still up.
    ShowEscapedBattleReward();
    HideLoadingScreen();
}

void CTown::BatchFailed(const std::exception_ptr& failure) {
    try {
        // Rethrown to tell a refusal by the server, which carries a text for the player, from any
        // other failure.
        std::rethrow_exception(failure);
    } catch (const ServerMessageException& refusal) {
        // The town stays usable with the caches as they were, once the player has read why.
        MessageBoxYN* box = MessageBoxYN::Instance();
        // With no box to close, nothing would later hide the loading screen, so it is hidden here
        // and the reason goes to the log.
        if (!box) {
            engine::Debug::LogException(failure);
            HideLoadingScreen();
            return;
        }
        // Bound to the answer, the error and the completion of the box, so each way of ending it
        // uncovers the town.
        const auto hide = engine::WhileAlive(this, &CTown::HideLoadingScreen);
        rx::AddTo(box->Setup(LocalizationService::Instance().GetDescriptions(refusal.UserMessageForLocalize))
                      .Subscribe([hide](bool) { hide(); }, [hide](std::exception_ptr) { hide(); },
                                 [hide] { hide(); }),
                  *this);
    } catch (...) {
        // This branch does not hide the loading screen; the failure is handed over to the common
        // display.
        ServerRequestChain::ShowFailure(failure);
    }
}

void CTown::HideLoadingScreen() {
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetVisible(false);
}

void CTown::ShowEscapedBattleReward() {
    ProfileService& profile = ProfileService::Instance();
    // Holds a value only when a battle left by the player still has a reward to show.
    if (!profile.RewardAfterLastEscapeBattle) return;
    // The reward stays in the profile service, so a later visit that has a template can still show
    // it.
    if (!_rewardTemplate) {
        engine::Debug::LogWarning("[Town] No battle result template: the escaped battle's reward waits");
        return;
    }
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    VReward* reward =
        FullscreenCreator::Create<VReward>(_rewardTemplate.Get(), canvas ? canvas->transform() : nullptr);
    reward->SetAnimation(profile.WinAfterLastEscapeBattle);
    reward->Setup(*profile.RewardAfterLastEscapeBattle, "");
    WindowsService::Instance().ShowWindow(reward->gameObject(), WindowsService::ZERO_LEVEL);
    // Emptied last, since Setup above reads it, and emptied at all so that the next visit does not
    // show the same reward again.
    profile.RewardAfterLastEscapeBattle.reset();
}

void CTown::ActionOpeningBuilding() {
    BuildingsService& buildings = BuildingsService::Instance();
    // No pending link is the normal case and gives no warning.
    if (buildings.ActionOpeningBuilding.empty()) return;
    const std::string key = buildings.TakeActionOpeningBuildingKey();
    // Maps a link key to the method that opens its window. A key without a row ends in the warning
    // below, so a new link target needs a row here and an opener that returns whether it queued
    // its window.
    static const std::pair<const char*, Opener> openers[] = {
        {BuildingsService::BARRACK_ID, &CTown::OpenBarrack},
        {BuildingsService::PROFILE_ID, &CTown::OpenProfile},
        {BuildingsService::MARKET_ID, &CTown::OpenMarket},
        {BuildingsService::MAGIC_TOWER_ID, &CTown::OpenMagicTower},
        {BuildingsService::WORKSHOP_ID, &CTown::OpenEngineer},
        {BuildingsService::STATUE_ID, &CTown::OpenStatue},
        {BuildingsService::BEAST_CAVE_ID, &CTown::OpenCave},
        {BuildingsService::TOWN_HALL_ID, &CTown::OpenGuild},
        {BuildingsService::QUESTS_ID, &CTown::OpenQuests},
    };
    for (const auto& [name, open] : openers) {
        if (key != name) continue;
        // Only a window this call queued goes first: an absent one must not push another ahead.
        if ((this->*open)()) WindowsService::Instance().ForceShowLastWindow(WindowsService::ZERO_LEVEL);
        return;
    }
    engine::Debug::LogWarning(CompositeFormat::Format(DEEP_LINK_WARNING, {key}));
}

// Gives the windows without a level of their own one way into the queue. The result tells
// ActionOpeningBuilding whether a window was queued; the name is used just for the warning.
bool CTown::RequestWindow(engine::GameObject* window, const char* name) {
    if (!window) {
        engine::Debug::LogWarning(CompositeFormat::Format(ABSENT_WINDOW_WARNING, {std::string(name)}));
        return false;
    }
    WindowsService::Instance().ShowWindow(window, WindowsService::ZERO_LEVEL);
    return true;
}

void CTown::OnGatePressedHandle() {
    // The gate, the map button: the map is loaded once.
    if (std::exchange(_leaving, true)) return;
    SceneTransition::LoadBehindLoadingScreen(MAP_SCENE);
}

// The guild window prepares itself by membership before it is requested, once it exists.
bool CTown::OpenGuild() {
    // A copied reference, which still tells whether the window exists after Setup has run code
    // that may destroy it.
    const engine::Ref<GuildPresenter> guild = _guild;
    if (!guild) return RequestWindow(nullptr, "guild");
    guild->Setup();
    // Tested again after Setup; a window destroyed meanwhile gives false without a warning.
    return guild && RequestWindow(guild->gameObject(), "guild");
}
// The plain openers have nothing to prepare: a missing reference becomes a null window, and that
// becomes a warning and false.
bool CTown::OpenMagicTower() {
    return RequestWindow(ObjectOf(_magicTower.Get()), "scroll crafting");
}
bool CTown::OpenMarket() {
    return RequestWindow(ObjectOf(_shop.Get()), "shop");
}
bool CTown::OpenStatue() {
    return RequestWindow(ObjectOf(_arenaRankPresenter.Get()), "arena rank");
}
bool CTown::OpenCave() {
    return RequestWindow(ObjectOf(_inventory.Get()), "inventory");
}
bool CTown::OpenEngineer() {
    return RequestWindow(ObjectOf(_engineer.Get()), "workshop");
}
bool CTown::OpenQuests() {
    return RequestWindow(ObjectOf(_quests.Get()), "quests");
}

bool CTown::OpenProfile() {
    // Copied for the same reason as in OpenGuild: activating the window and filling it both run
    // foreign code.
    const engine::Ref<ProfilePresenter> profile = _profile;
    if (!profile) return RequestWindow(nullptr, "profile");
    // The window wakes once, then fills itself from the cached profile while it is hidden.
    const engine::Ref<engine::GameObject> held(profile->gameObject());
    engine::GameObject* window = held.Get();
    // Activation lets the window's own Awake run, so that Setup works on a window that has already
    // initialised itself.
    window->SetActive(true);
    // Without a cached profile the window is still requested, just not filled.
    if (profile && ProfileService::Instance().ProfileCache)
        profile->Setup(*ProfileService::Instance().ProfileCache, _townView.Get());
    // The object itself may have been destroyed by the two steps above, which would leave the raw
    // pointer dangling.
    if (!held) return false;
    // Hidden again so that the queue, and not this method, puts it on screen.
    window->SetActive(false);
    InterfaceSound::Play(AudioService::SOUND_WINDOW);
    return RequestWindow(window, "profile");
}

bool CTown::OpenBarrack() {
    engine::GameObject* window = ObjectOf(_barrack.Get());
    if (!window) return RequestWindow(nullptr, "barrack");
    // The panel steps aside while the barrack shows.
    if (auto* animation = window->GetComponent<VWindowAnimation>()) {
        // The callbacks hold the panel and not this controller, because they live as long as the
        // window's animation, which may outlast the controller.
        const engine::Ref<VTownPanel> panel = _townUiPanel;
        // A fresh pair of watches is added at each opening. As each ends after its first raise,
        // three openings one after another still hide and show the panel once each.
        OnceWhileAlive(animation->OnShowStarted(), *animation, [panel] {
            if (panel) panel->SetIsVisible(false);
        });
        OnceWhileAlive(animation->OnClosed(), *animation, [panel] {
            if (panel) panel->SetIsVisible(true);
        });
    }
    // Requested after the watches are in place, since the window may start to show within this
    // call.
    return RequestWindow(window, "barrack");
}

// The press handlers drop the opener's result: with no link to serve, it does not matter whether
// the window was queued.
void CTown::GuildClickHandle() {
    OpenGuild();
}
void CTown::MagicTowerPressedHandle() {
    OpenMagicTower();
}
void CTown::MarketPressedHandle() {
    OpenMarket();
}
void CTown::StatuePressedHandle() {
    OpenStatue();
}
void CTown::CavePressedHandle() {
    OpenCave();
}
void CTown::BarrackPressedHandle() {
    OpenBarrack();
}
void CTown::EngineerClickHandle() {
    OpenEngineer();
}
void CTown::ProfileClickHandle() {
    OpenProfile();
}
void CTown::QuestsPressedHandle() {
    OpenQuests();
}
// The windows from here on have no opener of their own, because no link key leads to them.
void CTown::MailboxClickHandle() {
    RequestWindow(ObjectOf(_mailBox.Get()), "mailbox");
}
void CTown::ChatClickHandle() {
    RequestWindow(_chat.Get(), "guild chat");
}
void CTown::DailyRewardsClickHandle() {
    RequestWindow(ObjectOf(_dailyRewards.Get()), "daily rewards");
}
void CTown::AlchemyPressHandle() {
    RequestWindow(ObjectOf(_alchemyPresenter.Get()), "gold exchange");
}

void CTown::NoticeMagicTower(NotificationState state) {
    NoticeBuilding(BuildingsService::MAGIC_TOWER_ID, state);
}

// Every badge here takes the same path: a service's flag changes, and NoticeBuilding passes the
// state to the building with the matching id.
void CTown::FollowBuildingBadges() {
    rx::AddTo(
        ShopNotificationService::Instance().AvaliableCreaturesFlag().Subscribe(engine::WhileAlive(
            this, [](CTown& me,
                     NotificationState state) { me.NoticeBuilding(BuildingsService::MARKET_ID, state); })),
        *this);
    FollowWorkshopBadge();
    FollowGuildAndTowerBadges();
}

// Gives the guild window access to the town's services through static hooks. None of the functions
// captures this controller, so they may still be called after the town has gone.
void CTown::InstallGuildHooks() {
    GuildPresenter::TownHooks hooks;
    hooks.TitleKey = [] {
        // Looked up at each call, so the title follows the model; a town hall missing from the
        // model gives an empty text.
        const BuildingsService::Building* hall =
            BuildingsService::Instance().Buildings().Find(BuildingsService::TOWN_HALL_ID);
        return hall && *hall ? (*hall)->Name.Value() : std::string();
    };
    hooks.NewLevel = [] { return GuildNotificationService::Instance().AvailableNewLevel().AsObservable(); };
    hooks.NewRequests = [] { return GuildNotificationService::Instance().AvailableNewRequests().AsObservable(); };
    // The same pending link that ActionOpeningBuilding takes; the guild window can read it here
    // and drop it through the next hook.
    hooks.PendingLink = [] { return BuildingsService::Instance().ActionOpeningBuilding; };
    hooks.ClearLink = [] { BuildingsService::Instance().ActionOpeningBuilding.clear(); };
    hooks.ApplyQuests = [](const ProfileGetQuestsAndAchievementsResponse& answer) {
        QuestsCacheService& quests = QuestsCacheService::Instance();
        // Emptied before the update, so that quests missing from the new answer do not linger.
        quests.ClearCache();
        quests.OrderResetTime = answer.DailyOrderResetTime;
        quests.UpdateQuests(answer.MissionQuest, answer.DailyQuest, answer.DailyOrder);
        quests.UpdateAchivements(answer.Achievements, answer.AchievementGroups);
    };
    hooks.ShowChat = [] {
        // Searched for at call time, since a panel remembered here could belong to a town already
        // left.
        if (auto* panel = engine::Object::FindObjectOfType<VTownPanel>()) panel->SetIsVisibleChat(true);
    };
    hooks.SeeRequests = [] { GuildNotificationService::Instance().SeeRequests(); };
    hooks.SeeUpdateGuild = [] { GuildNotificationService::Instance().SeeUpdateGuild(); };
    // Handed over as a whole once every hook is filled in.
    GuildPresenter::SetTownHooks(std::move(hooks));
}

void CTown::FollowGuildAndTowerBadges() {
    // The hooks are set during the start batch and not in Awake, so before that the guild window
    // has none from this town.
    InstallGuildHooks();
    rx::AddTo(
        GuildNotificationService::Instance().TownhallHaveNews().Subscribe(engine::WhileAlive(
            this, [](CTown& me,
                     NotificationState state) { me.NoticeBuilding(BuildingsService::TOWN_HALL_ID, state); })),
        *this);
    // The scroll crafting window reports when it starts and when it has closed.
    CraftPresenter::SetRecipesSeenAction(
        [] { MagicTowerNotificationService::Instance().UpdateSaveAvaliableRecipesCount(); });
    // Goes through a named method where the other badges use a lambda; the effect is the same call
    // to NoticeBuilding.
    rx::AddTo(MagicTowerNotificationService::Instance().AvaliableRecipesCountFlag().Subscribe(
                  engine::WhileAlive(this, &CTown::NoticeMagicTower)),
              *this);
}

void CTown::FollowWorkshopBadge() {
    rx::AddTo(
        EngineerNotificationService::Instance().AvaliableUpgradeFlag().Subscribe(engine::WhileAlive(
            this, [](CTown& me,
                     NotificationState state) { me.NoticeBuilding(BuildingsService::WORKSHOP_ID, state); })),
        *this);
}

// Called from Awake, unlike the other badges, which wait for the start batch. The barrack window
// and the badge on the building share one news service, so both see the same state.
void CTown::FollowBarrackNews() {
    const std::shared_ptr<BarrackNotificationService> news = BarrackNotificationService::Shared();
    // Without a barrack window the badge on the building is still followed.
    if (Barrack* barrack = _barrack.Get())
        if (auto* presenter = barrack->GetComponent<BarrackPresenter>()) presenter->SetNews(news);
    rx::AddTo(
        news->BarrackHaveNews().Subscribe(engine::WhileAlive(
            this, [](CTown& me,
                     NotificationState state) { me.NoticeBuilding(BuildingsService::BARRACK_ID, state); })),
        *this);
}

void CTown::NoticeBuilding(const std::string& buildingId, NotificationState state) {
    // Without a view the state is dropped and not kept for later.
    if (!_townView) return;
    // The model may arrive after this call, so the state is captured by value and applied when the
    // building is there. A lookup that yields null changes nothing.
    rx::AddTo(_townView->GetBuilding3DModel(buildingId).Subscribe([state](VBuilding* building) {
        if (building) building->SetNoticeState(state);
    }),
              *this);
}

// The caller chooses the level here, while RequestWindow queues at ZERO_LEVEL; RequestWindow
// serves just for the warning when the window is missing.
void CTown::SupportHelperHandle(int windowLevel) {
    if (!_supportHelper) {
        RequestWindow(nullptr, "support");
        return;
    }
    WindowsService::Instance().ShowWindow(_supportHelper.Get(), windowLevel, true);
}

void CTown::OnSupportClick() {
    engine::Debug::Log(SUPPORT_LOG);
    EmailService::OpenEmailApp();
}

// Lists the references that come from outside. _townUiPanel is not among them because Awake finds
// it on the canvas; a new window field has to be added here to be visited as well.
void CTown::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_townView", _townView);
    visitor.Reference("_barrack", _barrack);
    visitor.Reference("_magicTower", _magicTower);
    visitor.Reference("_inventory", _inventory);
    visitor.Reference("_shop", _shop);
    visitor.Reference("_quests", _quests);
    visitor.Reference("_mailBox", _mailBox);
    visitor.Reference("_engineer", _engineer);
    visitor.Reference("_profile", _profile);
    visitor.Reference("_alchemyPresenter", _alchemyPresenter);
    visitor.Reference("_arenaRankPresenter", _arenaRankPresenter);
    visitor.Reference("_dailyRewards", _dailyRewards);
    visitor.Reference("_guild", _guild);
    visitor.Reference("_chat", _chat);
    visitor.Reference("_supportHelper", _supportHelper);
    visitor.Reference("_dialogsTemplate", _dialogsTemplate);
    visitor.Reference("_questDialogPresenter", _questDialogPresenter);
    visitor.Reference("_newsDailyOrderQuestsTemplate", _newsDailyOrderQuestsTemplate);
    visitor.Reference("_windowsContainer", _windowsContainer);
    visitor.Reference("_rewardTemplate", _rewardTemplate);
}
