/*
 * Arranges the guild window from the cached profile, draws the guild's members and requests and
 * sends the role, expulsion and leave calls. Setup is the centre: it ends the old handlers and
 * sets the tab buttons, then runs either the join and create hooks or SetupGuildTab. The guild's
 * data reach SetGuildInfo from the cache and again from the server's reply, and it binds the rows,
 * whose presses open the member card. _lifetime holds what lasts as long as the window; the other
 * disposables are cleared and filled again on redraws, so clearing has to come before adding.
 */
#include "guild/GuildPresenter.h"

#include <vector>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/profile/ProfileService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singletons.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "guild/ChatService.h"
#include "guild/GuildPermissions.h"
#include "guild/VGuildLeaderboardTab.h"
#include "guild/VGuildRequestsTab.h"
#include "guild/VGuildTab.h"
#include "guild/VMemberElement.h"
#include "guild/VRequestElement.h"
#include "net/MainServerService.h"
#include "net/ServerConstants.h"
#include "net/api/ServerRequest.h"
#include "rx/MainThreadScheduler.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/widgets/ProfileInfoView.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

using Rank = ServerConstants::GuildRankId;

// One set of hooks serves the window and its tabs, and SetTownHooks replaces it whole: a hook left
// empty in the new set is gone. Every hook is tested before it is called.
GuildPresenter::TownHooks& Hooks() {
    return engine::ResettableState<GuildPresenter::TownHooks>();
}

void SetShown(engine::Toggle* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

// Hidden first: a shown toggle of the group may refuse to go off.
void HideAndTurnOff(engine::Toggle* button) {
    if (!button) return;
    button->gameObject()->SetActive(false);
    button->SetIsOn(false);
}

// A profile that has not arrived counts as no guild, so Setup then offers the join and create
// tabs.
bool HasGuild() {
    const auto& profile = ProfileService::Instance().ProfileCache;
    return profile && profile->GuildId != ServerConstants::NO_GUILD_ID;
}

// Without a profile the rank is REQUEST, which gets no boss tab, no requests tab and no controls
// on the member card.
int OwnRank() {
    const auto& profile = ProfileService::Instance().ProfileCache;
    return profile ? profile->GuildRankId : Rank::REQUEST;
}

int OwnUid() {
    const auto& profile = ProfileService::Instance().ProfileCache;
    return profile ? profile->User.Uid : 0;
}

using Entries = std::shared_ptr<const std::vector<SubclassGuildMembersList>>;

// The entry a row stands for: the row's place among its siblings, checked against the list
// it was bound to.
const SubclassGuildMembersList* EntryOf(const Entries& entries, const engine::Component* row) {
    if (!row || !entries) return nullptr;
    // In a list of three, places 0 to 2 give an entry and place 3 gives null, which makes the
    // press do nothing. The rows have to stand in the list's order with no other child before
    // them.
    const int index = row->transform()->GetSiblingIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= entries->size()) return nullptr;
    return &(*entries)[static_cast<std::size_t>(index)];
}

// A role call: single, its answer unused, a failure shown by the window's failure handlers.
void Send(const rx::Observable<BaseResponse>& request, engine::Component& owner) {
    // The call is tied to the owner and not to a group of handlers, so a redraw does not cancel
    // it.
    request
        .Subscribe([](const BaseResponse&) {},
                   [](std::exception_ptr error) { ServerRequestChain::ShowError(error); })
        .AddTo(owner);
}

void ShowControl(engine::Component* control, bool shown) {
    if (control) control->gameObject()->SetActive(shown);
}

}  // namespace

void GuildPresenter::SetTownHooks(TownHooks hooks) {
    Hooks() = std::move(hooks);
}

const GuildPresenter::TownHooks& GuildPresenter::GetTownHooks() {
    return Hooks();
}

void GuildPresenter::SeeUpdateGuild() {
    if (Hooks().SeeUpdateGuild) Hooks().SeeUpdateGuild();
}

// Has to run before Init, which reads the tab buttons and views once; a part given later would
// have no listener joining the two.
void GuildPresenter::Configure(const Parts& parts) {
    _tabsContainer = parts.TabsContainer;
    _createTab = parts.CreateTab;
    _joinTab = parts.JoinTab;
    _guildTab = parts.GuildTab;
    _bossTab = parts.BossTab;
    _requestsTab = parts.RequestsTab;
    _upgradeTab = parts.UpgradeTab;
    _leaderboardTab = parts.LeaderboardTab;
    _createTabButton = parts.CreateTabButton;
    _joinTabButton = parts.JoinTabButton;
    _guildTabButton = parts.GuildTabButton;
    _bossTabButton = parts.BossTabButton;
    _leaderboardTabButton = parts.LeaderboardTabButton;
    _requestsTabButton = parts.RequestsTabButton;
    _backSprite = parts.BackSprite;
    _closeButton = parts.CloseButton;
    _title = parts.Title;
    _guildTabNotice = parts.GuildTabNotice;
    _requestsTabNotice = parts.RequestsTabNotice;
    _setupJoinTab = parts.SetupJoinTab;
    _setupCreateTab = parts.SetupCreateTab;
    _setupBossTab = parts.SetupBossTab;
    _openSettingsGuild = parts.OpenSettingsGuild;
    _clearJoinTab = parts.ClearJoinTab;
    _clearCreateTab = parts.ClearCreateTab;
    _infoMemberView = parts.InfoMemberView;
    _kickButton = parts.KickButton;
    _gmButton = parts.GmButton;
    _officerToggle = parts.OfficerToggle;
    _openGuildUpgrade = parts.OpenGuildUpgrade;
    _subscribeDonation = parts.SubscribeDonation;
}

void GuildPresenter::Awake() {
    Init();
}

// Each tab button shows its own view while it is on.
void GuildPresenter::Init() {
    // Awake and Setup both call this. The exchange lets only the first call through, whichever it
    // is, so no button gets a second listener.
    if (std::exchange(_init, true)) return;
    const std::vector<std::pair<engine::Toggle*, engine::GameObject*>> bindings = {
        {_createTabButton.Get(), _createTab.Get()},
        {_joinTabButton.Get(), _joinTab.Get()},
        {_guildTabButton.Get(), _guildTab ? _guildTab->gameObject() : nullptr},
        {_bossTabButton.Get(), _bossTab.Get()},
        {_leaderboardTabButton.Get(), _leaderboardTab ? _leaderboardTab->gameObject() : nullptr},
        {_requestsTabButton.Get(), _requestsTab.Get()},
    };
    for (const auto& [button, view] : bindings) {
        if (!button || !view) continue;
        const engine::Ref<engine::GameObject> shown(view);
        button->onValueChanged().AddListener([shown](bool on) {
            if (shown) shown->SetActive(on);
        });
        // The listener hears changes only, so the view is brought in line with the button's
        // present state by hand.
        view->SetActive(button->isOn());
    }
    // The requests shown are seen each time their tab is.
    if (auto* requests = _requestsTab ? _requestsTab->GetComponent<VGuildRequestsTab>() : nullptr)
        _lifetime.Add(requests->OnShown().Add([] {
            if (Hooks().SeeRequests) Hooks().SeeRequests();
        }));
}

void GuildPresenter::OnEnable() {
    InterfaceSound::Play(AudioService::SOUND_WINDOW);
    // Hiding the window does not end what Create subscribes to, so it runs on the first showing
    // only; a second run would double its handlers.
    if (!std::exchange(_created, true)) Create();
}

void GuildPresenter::OnDisable() {
    _skipRequests.Bosses = false;
}

void GuildPresenter::OnDestroy() {
    _lifetime.Dispose();
    ClearAllSubscribers();
}

void GuildPresenter::Create() {
    const TownHooks& hooks = Hooks();
    // The tabs may be set up before the flags have loaded: the language dropdowns look for
    // _langDropdownOption on every update until it is set here.
    _lifetime.Add(GuildLangOptions::Prepare().Subscribe(
        engine::WhileAlive(this,
                           [](GuildPresenter& me, const GuildLangOptions::Options& options) {
                               me._langDropdownOption = options;
                           }),
        [](std::exception_ptr error) { engine::Debug::LogException(error); }));
    if (_title && hooks.TitleKey) _title->SetKeyLocalization(hooks.TitleKey());
    _lifetime.Add(ProfileService::Instance().OnGuildUpdated().Add(engine::WhileAlive(
        this, [](GuildPresenter& me, bool levelChanged) { me.GuildUpdated(levelChanged); })));
    // Create runs once, so this hook and the next have to be in place before the first showing for
    // the tab buttons' notices to work.
    if (hooks.NewRequests)
        _lifetime.Add(hooks.NewRequests().Subscribe(
            engine::WhileAlive(this, [](GuildPresenter& me, NotificationState state) {
                if (me._requestsTabNotice) me._requestsTabNotice->Setup(state);
            })));
    if (hooks.NewLevel)
        _lifetime.Add(hooks.NewLevel().Subscribe(
            engine::WhileAlive(this, [](GuildPresenter& me, NotificationState state) {
                if (me._guildTabNotice) me._guildTabNotice->Setup(state);
            })));
}

// Updates while the window is hidden are dropped: the next opening asks the server.
void GuildPresenter::GuildUpdated(bool levelChanged) {
    if (!gameObject()->activeInHierarchy()) return;
    // The guild cache is taken as current, so the next UpdateGuildListFromServer draws from it and
    // sends no request.
    _skipRequests.GeneralInfo = true;
    if (levelChanged) _skipRequests.Bosses = false;
    Setup();
}

void GuildPresenter::ClearAllSubscribers() {
    if (_clearCreateTab) _clearCreateTab();
    if (_clearJoinTab) _clearJoinTab();
    _guildGuildSubscribeDispose.Clear();
    _guildMembersSubscribeDispose.Clear();
    _infoMemberDisposible.Clear();
}

// Can be run again while the window is open. A tab that is on and still offered stays on, so an
// update of the guild leaves a member on the boss tab or the leaderboard.
void GuildPresenter::Setup() {
    Init();
    SetShown(_leaderboardTabButton.Get(), true);
    // The requests tab starts out hidden on every set-up; SetGuildInfo shows its button again when
    // the rank and the list call for it.
    if (_requestsTab) _requestsTab->SetActive(false);
    HideAndTurnOff(_requestsTabButton.Get());
    HideMemberCard();
    ClearAllSubscribers();
    const std::vector<engine::Toggle*> all = {_createTabButton.Get(),      _joinTabButton.Get(),
                                              _guildTabButton.Get(),       _bossTabButton.Get(),
                                              _leaderboardTabButton.Get(), _requestsTabButton.Get()};
    // Asks for the toggle's own active flag, so a hidden tabs container, as under a modal tab,
    // does not make every toggle count as off.
    const auto anyOn = [&all] {
        for (engine::Toggle* toggle : all)
            if (toggle && toggle->gameObject()->activeSelf() && toggle->isOn()) return true;
        return false;
    };
    if (!HasGuild()) {
        SetShown(_joinTabButton.Get(), true);
        HideAndTurnOff(_guildTabButton.Get());
        SetShown(_createTabButton.Get(), true);
        HideAndTurnOff(_bossTabButton.Get());
        // Asked after the guild and boss buttons are off. A player who left while on the guild tab
        // has none on and gets the join tab; one on the leaderboard stays there.
        if (!anyOn() && _joinTabButton) _joinTabButton->SetIsOn(true);
        if (_setupJoinTab) _setupJoinTab();
        if (_setupCreateTab) _setupCreateTab();
        return;
    }
    HideAndTurnOff(_joinTabButton.Get());
    HideAndTurnOff(_createTabButton.Get());
    SetShown(_bossTabButton.Get(), true);
    SetShown(_guildTabButton.Get(), true);
    if (!anyOn() && _guildTabButton) _guildTabButton->SetIsOn(true);
    SetupGuildTab();
    if (_setupBossTab) _setupBossTab();
    // Added after SetupGuildTab, which clears this same group and would cancel the task. Another
    // Setup before the next frame cancels it too and, with a guild, schedules its own.
    _guildGuildSubscribeDispose.Add(rx::MainThread().ScheduleNextFrame(
        engine::WhileAlive(this, [](GuildPresenter& me) { me.ActionOpeningBuilding(); })));
}

void GuildPresenter::SetupGuildTab() {
    _guildGuildSubscribeDispose.Clear();
    if (VGuildTab* tab = _guildTab.Get()) {
        if (VColorButton* leave = tab->ButtonLeave())
            _guildGuildSubscribeDispose.Add(leave->OnClickAsObservable().Subscribe(
                engine::WhileAlive(this, [](GuildPresenter& me, rx::Unit) { me.LeaveFromGuild(); })));
        if (engine::Button* settings = tab->ButtonSettings(); settings && _openSettingsGuild)
            _guildGuildSubscribeDispose.Add(settings->OnClickAsObservable().Subscribe(
                engine::WhileAlive(this, [](GuildPresenter& me, rx::Unit) {
                    if (me._openSettingsGuild) me._openSettingsGuild();
                })));
        // The opening waits for the delay as part of this group, so a Setup in the meantime
        // cancels it.
        if (engine::Button* upgrade = tab->ButtonUpgrade())
            _guildGuildSubscribeDispose.Add(
                upgrade->OnClickAsObservable()
                    .Delay(VWindowAnimation::TIME_DELAY_CLOSE_ACTION)
                    .Subscribe(engine::WhileAlive(this, [](GuildPresenter& me, rx::Unit) {
                        if (me._openGuildUpgrade) me._openGuildUpgrade();
                    })));
        if (Hooks().NewLevel)
            _guildGuildSubscribeDispose.Add(Hooks().NewLevel().Subscribe(
                engine::WhileAlive(this, [](GuildPresenter& me, NotificationState state) {
                    if (me._guildTab) me._guildTab->SetNewLevelNotice(state);
                })));
    }
    if (_subscribeDonation) _guildGuildSubscribeDispose.Add(_subscribeDonation());
    UpdateGuildListFromServer();
    // Shows the cached guild at once while a request is under way; its reply draws the tab again.
    // With no cache yet this logs a warning and draws nothing.
    SetGuildInfo(ProfileService::Instance().GuildCache);
}

void GuildPresenter::UpdateGuildListFromServer() {
    // The exchange resets the flag, so it saves one request and the call after that asks the
    // server again.
    if (std::exchange(_skipRequests.GeneralInfo, false)) {
        SetGuildInfo(ProfileService::Instance().GuildCache);
        return;
    }
    // As part of the group the request ends with the next set-up, so a late reply cannot draw over
    // newer data.
    _guildGuildSubscribeDispose.Add(ServerRequest::GuildsGetGuildInfo().Subscribe(
        engine::WhileAlive(this,
                           [](GuildPresenter& me, const GuildsGetGuildInfoResponse& guild) {
                               ProfileService::Instance().GuildCache = guild;
                               me.SetGuildInfo(ProfileService::Instance().GuildCache);
                           }),
        [](std::exception_ptr error) { ServerRequestChain::ShowError(error); }));
}

void GuildPresenter::SetGuildInfo(const std::optional<GuildsGetGuildInfoResponse>& guildCache) {
    if (!guildCache) {
        engine::Debug::LogWarning(NOT_SET_WARNING);
        return;
    }
    // A copy: the card's own calls may replace the cache it came from.
    const GuildsGetGuildInfoResponse guild = *guildCache;
    // Both BindMembers and SetupRequestsTab add row handlers to this group, so it is cleared here,
    // once, before either runs. Clearing it in SetupRequestsTab would silence the member rows.
    _guildMembersSubscribeDispose.Clear();
    const int rank = OwnRank();
    if (VGuildTab* tab = _guildTab.Get()) {
        tab->Name(guild.GuildName);
        tab->Description(guild.GuildDescription);
        tab->Emblem(guild.GuildIcon);
        tab->SetMembersCount(guild.GuildMembersCount, guild.GuildCapacity);
        tab->IsOpen(guild.GuildIsOpen);
        // Requesters do not count. A member with PveRank 120 and PvpRandomElo 1000 adds 1120,
        // while a requester's figures are left out. The cast comes before the addition, so the sum
        // of two large ints does not overflow.
        long long scores = 0;
        for (const SubclassGuildMembersList& member : guild.GuildMembersList)
            if (member.GuildRankId != Rank::REQUEST)
                scores += static_cast<long long>(member.PveRank) + member.PvpRandomElo;
        tab->TotalMemebersScores(scores);
        BindMembers(guild);
        tab->SetRole(rank);
        tab->Level(guild.GuildLevel);
        tab->SetProgress(guild.CurrentGuildPoints, guild.ToLevelGuildPoints);
    }
    // An open upgrade tab is drawn again from the same guild.
    if (_upgradeTab && _upgradeTab->activeSelf() && _openGuildUpgrade) _openGuildUpgrade();
    // Setup shows the boss button to whoever has a guild id; here the rank decides, and a player
    // still waiting as a requester loses it.
    const bool bosses = rank != Rank::REQUEST;
    if (bosses)
        SetShown(_bossTabButton.Get(), true);
    else
        HideAndTurnOff(_bossTabButton.Get());
    bool requestsWait = false;
    for (const SubclassGuildMembersList& member : guild.GuildMembersList)
        requestsWait = requestsWait || member.GuildRankId == Rank::REQUEST;
    const bool requests = (rank == Rank::ADMIN || rank == Rank::OFFICER) && requestsWait;
    if (requests) {
        SetShown(_requestsTabButton.Get(), true);
        SetupRequestsTab(guild);
        return;
    }
    // Read before the button is turned off below. A player who was on the tab when its last
    // request went is moved to the guild tab instead of being left with no tab on.
    const bool wasOn = _requestsTabButton && _requestsTabButton->isOn();
    HideAndTurnOff(_requestsTabButton.Get());
    if (wasOn && _guildTabButton) _guildTabButton->SetIsOn(true);
}

void GuildPresenter::BindMembers(const GuildsGetGuildInfoResponse& guild) {
    engine::Transform* container = _guildTab ? _guildTab->MembersList() : nullptr;
    if (!container || container->childCount() == 0) return;
    // The handlers look an entry up by its row's place, so they need this filtered list and not
    // the guild's. From member, requester, officer it keeps member and officer: row 1 is the
    // officer, where the full list would give the requester. The handlers share ownership, as the
    // guild passed in may be gone when a row is pressed.
    auto shown = std::make_shared<std::vector<SubclassGuildMembersList>>();
    for (const SubclassGuildMembersList& member : guild.GuildMembersList)
        if (member.GuildRankId != Rank::REQUEST) shown->push_back(member);
    const Entries entries = shown;
    const int self = OwnUid();
    CollectionInstantiator<>::Update<VMemberElement>(
        *container, *entries,
        [this, entries, self](VMemberElement* row, const SubclassGuildMembersList& member) {
            row->Binding(member);
            row->HighlightedSelf(member.Uid == self);
            _guildMembersSubscribeDispose.Add(row->OnInfo().Add(
                engine::WhileAlive(this, [entries](GuildPresenter& me, VMemberElement* pressed) {
                    if (const SubclassGuildMembersList* entry = EntryOf(entries, pressed))
                        me.ShowMemberCard(*entry);
                })));
        });
}

void GuildPresenter::SetupRequestsTab(const GuildsGetGuildInfoResponse& guildCache) {
    VGuildRequestsTab* tab = _requestsTab ? _requestsTab->GetComponent<VGuildRequestsTab>() : nullptr;
    if (!tab) return;
    auto requests = std::make_shared<std::vector<SubclassGuildMembersList>>();
    for (const SubclassGuildMembersList& member : guildCache.GuildMembersList)
        if (member.GuildRankId == Rank::REQUEST) requests->push_back(member);
    tab->RequestsCount(static_cast<int>(requests->size()));
    // At 30 members of 30 the guild is full, at 29 it is not. The rows are told so when bound, and
    // a change of the count reaches them with the next drawing.
    const bool guildIsFull = guildCache.GuildMembersCount >= guildCache.GuildCapacity;
    engine::Transform* container = tab->RequestsContainer();
    if (!container || container->childCount() == 0) return;
    const Entries entries = requests;
    CollectionInstantiator<>::Update<VRequestElement>(
        *container, *entries,
        [this, entries, guildIsFull](VRequestElement* row, const SubclassGuildMembersList& member) {
            row->Binding(member, guildIsFull);
            _guildMembersSubscribeDispose.Add(row->OnInfo().Add(
                engine::WhileAlive(this, [entries](GuildPresenter& me, VRequestElement* pressed) {
                    if (const SubclassGuildMembersList* entry = EntryOf(entries, pressed))
                        me.ShowMemberCard(*entry);
                })));
            // Accepting gives the requester the rank of member, and rejecting uses the same call
            // as expelling a member. Neither removes the row here: it goes when the guild is drawn
            // again with a changed list.
            _guildMembersSubscribeDispose.Add(row->OnAccept().Add(
                engine::WhileAlive(this, [entries](GuildPresenter& me, VRequestElement* pressed) {
                    if (const SubclassGuildMembersList* entry = EntryOf(entries, pressed))
                        Send(ServerRequest::GuildsGuildRoleSetMember(entry->Uid), me);
                })));
            _guildMembersSubscribeDispose.Add(row->OnReject().Add(
                engine::WhileAlive(this, [entries](GuildPresenter& me, VRequestElement* pressed) {
                    if (const SubclassGuildMembersList* entry = EntryOf(entries, pressed))
                        Send(ServerRequest::GuildsGuildKick(entry->Uid), me);
                })));
        });
}

// The popup is found by the window animation above the card. Inactive parents are searched too,
// since the card is asked for while still hidden.
engine::GameObject* GuildPresenter::MemberCardPopup() const {
    ProfileInfoView* card = _infoMemberView.Get();
    auto* animation = card ? card->GetComponentInParent<VWindowAnimation>(true) : nullptr;
    return animation ? animation->gameObject() : nullptr;
}

// Closed through its animation: the window stack hears of that close only, and a card
// switched off behind its back would stay on the stack and never open again.
void GuildPresenter::HideMemberCard() {
    engine::GameObject* popup = MemberCardPopup();
    if (!popup || !popup->activeSelf()) return;
    if (auto* animation = popup->GetComponent<VWindowAnimation>()) animation->CloseHandle();
}

void GuildPresenter::ShowMemberCard(const SubclassGuildMembersList& member) {
    // Filled before it opens, so the card does not appear with the previous member's data and
    // controls.
    PrepareProfileInfoMember(member);
    if (engine::GameObject* popup = MemberCardPopup())
        WindowsService::Instance().ShowWindow(popup, WindowsService::FIRST_LEVEL, false, {}, false);
}

void GuildPresenter::PrepareProfileInfoMember(const SubclassGuildMembersList& member) {
    // Has to come before the toggle is set below: the previous member's handler could take that as
    // a press and send a role change for that member.
    _infoMemberDisposible.Clear();
    if (_infoMemberView) _infoMemberView->Setup(member);
    const GuildPermissions::Controls offered =
        GuildPermissions::For(OwnRank(), OwnUid(), member.GuildRankId, member.Uid);
    ShowControl(_kickButton.Get(), offered.Kick);
    ShowControl(_gmButton.Get(), offered.Roles);
    ShowControl(_officerToggle.Get(), offered.Roles);
    // The handlers keep the uid alone, as the entry belongs to a list that a redraw may drop while
    // the card is open.
    const int uid = member.Uid;
    if (offered.Kick && _kickButton)
        _infoMemberDisposible.Add(_kickButton->OnClickAsObservable().Subscribe(engine::WhileAlive(
            this,
            [uid](GuildPresenter& me, rx::Unit) { me.MemberAction(ServerRequest::GuildsGuildKick(uid)); })));
    if (offered.Roles && _gmButton)
        _infoMemberDisposible.Add(_gmButton->OnClickAsObservable().Subscribe(
            engine::WhileAlive(this, [uid](GuildPresenter& me, rx::Unit) {
                me.MemberAction(ServerRequest::GuildsGuildRoleSetMaster(uid));
            })));
    if (offered.Roles && _officerToggle) {
        // For an officer's entry the toggle starts on: switching it off gives false, which
        // differs, and sets the rank to member. For a member's entry it starts off, and switching
        // it on sets the rank to officer.
        const bool officer = member.GuildRankId == Rank::OFFICER;
        _officerToggle->SetIsOn(officer);
        // The toggle's own state first: only a change away from the entry's role is sent.
        _infoMemberDisposible.Add(_officerToggle->OnValueChangedAsObservable()
                                      .Where([officer](bool on) { return on != officer; })
                                      .Subscribe(engine::WhileAlive(this, [uid](GuildPresenter& me, bool on) {
                                          me.MemberAction(on ? ServerRequest::GuildsGuildRoleSetOfficer(uid)
                                                             : ServerRequest::GuildsGuildRoleSetMember(uid));
                                      })));
    }
}

void GuildPresenter::MemberAction(const rx::Observable<BaseResponse>& request) {
    // The card takes one action per opening: its handlers end before the call goes out.
    _infoMemberDisposible.Clear();
    Send(request, *this);
    HideMemberCard();
}

void GuildPresenter::LeaveFromGuild() {
    MessageBoxYN* box = MessageBoxYN::Instance();
    // Without a message box there is no way to ask, so the player stays in the guild.
    if (!box) return;
    box->Setup(LocalizationService::Instance().GetValue(CONFIRM_LEAVE), BUTTON_AGREE, BUTTON_CANCEL)
        .First()
        .Subscribe(engine::WhileAlive(this,
                                      [](GuildPresenter& me, bool yes) {
                                          VLoadingOverlay* overlay = VLoadingOverlay::Instance();
                                          if (!yes || (overlay && overlay->IsVisible())) return;
                                          me.Leave();
                                      }))
        .AddTo(*this);
}

void GuildPresenter::Leave() {
    struct Replies {
        std::optional<ProfileGetQuestsAndAchievementsResponse> quests;
        std::optional<ProfileGetInfoResponse> profile;
    };
    auto replies = std::make_shared<Replies>();
    // The replies wait for the whole batch: when one command fails none is applied.
    ServerRequestChain::Run<MainServerService::BatchRecords>(
        [replies] {
            MainServerService& server = MainServerService::Instance();
            server.BatchStart();
            // Leaving goes into the batch ahead of the two reads, since the profile they bring
            // back has to be the one without the guild.
            ServerRequest::GuildsGuildMemberLeave().Subscribe([](const BaseResponse&) {},
                                                              [](std::exception_ptr) {});
            ServerRequest::ProfileGetQuestsAndAchievements().Subscribe(
                [replies](const ProfileGetQuestsAndAchievementsResponse& quests) {
                    replies->quests = quests;
                },
                [](std::exception_ptr) {});
            ServerRequest::ProfileGetInfo().Subscribe(
                [replies](const ProfileGetInfoResponse& profile) { replies->profile = profile; },
                [](std::exception_ptr) {});
            return server.BatchEnd();
        },
        *this,
        engine::WhileAlive(this, [replies](GuildPresenter& me, const MainServerService::BatchRecords&) {
            if (!replies->quests || !replies->profile) return;
            if (Hooks().ApplyQuests) Hooks().ApplyQuests(*replies->quests);
            // The new profile has to be in the cache before Setup, which reads the guild id from
            // it; with the old one the guild's tabs would come back.
            ProfileService::Instance().ProfileCache = *replies->profile;
            ChatService::Instance().UnsubscribeAll();
            me.Setup();
        }));
}

// Returns whether a link was waiting, known or not. Either way it is cleared, so that the next
// set-up does not follow it again.
bool GuildPresenter::ActionOpeningBuilding() {
    const TownHooks& hooks = Hooks();
    const std::string link = hooks.PendingLink ? hooks.PendingLink() : std::string();
    if (link.empty()) return false;
    if (link == BOSS_LINK) {
        if (_bossTabButton) _bossTabButton->SetIsOn(true);
    } else {
        engine::Debug::LogWarning(CompositeFormat::Format(UNKNOWN_LINK_WARNING, {link}));
    }
    if (hooks.ClearLink) hooks.ClearLink();
    return true;
}

// The one button closes the window or, under a modal tab, leads back to the tabs, undoing what
// OpenModalTab changed.
void GuildPresenter::OnCloseButtonHandler() {
    if (!_activeModalTab) {
        if (auto* animation = GetComponent<VWindowAnimation>()) animation->CloseHandle();
        return;
    }
    if (_createTab && _createTab->activeSelf())
        _createTab->SetActive(false);
    else if (_upgradeTab && _upgradeTab->activeSelf())
        _upgradeTab->SetActive(false);
    _activeModalTab = false;
    if (_closeButton) _closeButton->SetOverrideSprite(nullptr);
    if (_tabsContainer) _tabsContainer->SetActive(true);
}

// Takes the create or the upgrade tab: OnCloseButtonHandler hides just these two on the way back.
void GuildPresenter::OpenModalTab(engine::GameObject* tab) {
    if (tab) tab->SetActive(true);
    _activeModalTab = true;
    if (_closeButton) _closeButton->SetOverrideSprite(_backSprite);
    if (_tabsContainer) _tabsContainer->SetActive(false);
}

void GuildPresenter::SetupWithFreshBosses() {
    _skipRequests.Bosses = false;
    Setup();
}

void GuildPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_tabsContainer", _tabsContainer);
    visitor.Reference("_createTab", _createTab);
    visitor.Reference("_joinTab", _joinTab);
    visitor.Reference("_guildTab", _guildTab);
    visitor.Reference("_bossTab", _bossTab);
    visitor.Reference("_requestsTab", _requestsTab);
    visitor.Reference("_upgradeTab", _upgradeTab);
    visitor.Reference("_leaderboardTab", _leaderboardTab);
    visitor.Reference("_createTabButton", _createTabButton);
    visitor.Reference("_joinTabButton", _joinTabButton);
    visitor.Reference("_guildTabButton", _guildTabButton);
    visitor.Reference("_bossTabButton", _bossTabButton);
    visitor.Reference("_leaderboardTabButton", _leaderboardTabButton);
    visitor.Reference("_requestsTabButton", _requestsTabButton);
    visitor.Reference("_closeButton", _closeButton);
    visitor.Reference("_title", _title);
    visitor.Reference("_guildTabNotice", _guildTabNotice);
    visitor.Reference("_requestsTabNotice", _requestsTabNotice);
    visitor.Reference("_infoMemberView", _infoMemberView);
    visitor.Reference("_kickButton", _kickButton);
    visitor.Reference("_gmButton", _gmButton);
    visitor.Reference("_officerToggle", _officerToggle);
}
