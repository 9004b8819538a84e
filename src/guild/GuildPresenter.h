#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/storage/NotificationState.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "guild/GuildLangOptions.h"
#include "net/api/GuildsGetGuildInfoResponse.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "rx/CompositeDisposable.h"
#include "rx/Observable.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/UIWithNotice.h"

class VGuildTab;
class VGuildLeaderboardTab;
class ProfileInfoView;

// The town hall's window, arranged by the player's guild membership: without a guild the
// join and create tabs, in a guild the guild card and the bosses tab, for leaders while join
// requests wait the requests tab; the leaderboard always. It holds no guild of its own: it
// reads the profile service's profile and guild and writes its answers back there. The town
// calls Setup before it shows the window; later guild updates re-arrange it while it is shown.
class GuildPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* NOT_SET_WARNING = "SetGuildInfo NOT SET";
    static constexpr const char* UNKNOWN_LINK_WARNING = "Not define ActionOpeningBuilding key: {0}";
    static constexpr const char* CONFIRM_LEAVE = "guild_confirm_leave";
    static constexpr const char* BUTTON_AGREE = "button_argee";
    static constexpr const char* BUTTON_CANCEL = "button_cancel";
    static constexpr const char* BOSS_LINK = "boss";

    // What the window takes from the town, installed by the town controller.
    struct TownHooks {
        // The town hall's display name key.
        std::function<std::string()> TitleKey;
        // The guild badges: the new-level and the join-requests badge.
        std::function<rx::Observable<NotificationState>()> NewLevel;
        std::function<rx::Observable<NotificationState>()> NewRequests;
        // The pending building deep link after "town_hall/", and its clearing.
        std::function<std::string()> PendingLink;
        std::function<void()> ClearLink;
        // The quests and achievements read again after leaving a guild.
        std::function<void(const ProfileGetQuestsAndAchievementsResponse&)> ApplyQuests;
        // The town panel's chat button shown, once the player's guild chat is held.
        std::function<void()> ShowChat;
        // The join requests shown are seen (the requests badge goes out).
        std::function<void()> SeeRequests;
        // The guild's level marked as seen (the new-level badge).
        std::function<void()> SeeUpdateGuild;
    };
    static void SetTownHooks(TownHooks hooks);
    static const TownHooks& GetTownHooks();
    static void SeeUpdateGuild();

    struct SkipRequests {
        bool GeneralInfo = false;
        bool Bosses = false;
    };

    struct Parts {
        engine::GameObject* TabsContainer = nullptr;
        engine::GameObject* CreateTab = nullptr;
        engine::GameObject* JoinTab = nullptr;
        VGuildTab* GuildTab = nullptr;
        engine::GameObject* BossTab = nullptr;
        engine::GameObject* RequestsTab = nullptr;
        engine::GameObject* UpgradeTab = nullptr;
        VGuildLeaderboardTab* LeaderboardTab = nullptr;
        engine::Toggle* CreateTabButton = nullptr;
        engine::Toggle* JoinTabButton = nullptr;
        engine::Toggle* GuildTabButton = nullptr;
        engine::Toggle* BossTabButton = nullptr;
        engine::Toggle* LeaderboardTabButton = nullptr;
        engine::Toggle* RequestsTabButton = nullptr;
        std::shared_ptr<engine::Sprite> BackSprite;
        engine::Image* CloseButton = nullptr;
        VLocalizationText* Title = nullptr;
        UIWithNotice* GuildTabNotice = nullptr;
        UIWithNotice* RequestsTabNotice = nullptr;
        // The set-ups of the tabs built beside this window (join, create, bosses); absent
        // ones are skipped.
        std::function<void()> SetupJoinTab;
        std::function<void()> SetupCreateTab;
        std::function<void()> SetupBossTab;
        // The edit form, from the guild card's settings button.
        std::function<void()> OpenSettingsGuild;
        // The join and create tabs' subscriptions ended, as every set-up ends the window's own.
        std::function<void()> ClearJoinTab;
        std::function<void()> ClearCreateTab;
        // The member card popup (a card in a window with its animation) and its controls.
        ProfileInfoView* InfoMemberView = nullptr;
        engine::Button* KickButton = nullptr;
        engine::Button* GmButton = nullptr;
        engine::Toggle* OfficerToggle = nullptr;
        // The level upgrade tab: its opening (and redraw while open) and the donation
        // handler each set-up of the guild tab makes anew.
        std::function<void()> OpenGuildUpgrade;
        std::function<rx::Disposable()> SubscribeDonation;
    };
    void Configure(const Parts& parts);

    // Arranges the window by the cached profile's membership.
    void Setup();
    void SetGuildInfo(const std::optional<GuildsGetGuildInfoResponse>& guildCache);
    // Asks whether to leave; on yes leaves, reads the quests and the profile again, drops the
    // chat channels and arranges the window anew.
    void LeaveFromGuild();
    // Lists the join requests of the guild on the requests tab, with their accept and reject.
    void SetupRequestsTab(const GuildsGetGuildInfoResponse& guildCache);
    // Fills the member card and arms the controls the player's rank offers on that entry.
    void PrepareProfileInfoMember(const SubclassGuildMembersList& member);
    // Takes the pending "town_hall/" deep link: true when there was one.
    bool ActionOpeningBuilding();
    void OnCloseButtonHandler();
    // Shows a panel over the tabs: the tab buttons hidden, the close button acting as back.
    void OpenModalTab(engine::GameObject* tab);
    // Setup after the player founded a guild: the boss list is asked for again.
    void SetupWithFreshBosses();

    const SkipRequests& Skip() const { return _skipRequests; }
    SkipRequests& Skip() { return _skipRequests; }
    bool ActiveModalTab() const { return _activeModalTab; }
    // The language choices of the join, create and edit forms; absent until prepared.
    const std::optional<GuildLangOptions::Options>& LangDropdownOption() const { return _langDropdownOption; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Init();
    void Create();
    void ClearAllSubscribers();
    void SetupGuildTab();
    void UpdateGuildListFromServer();
    void GuildUpdated(bool levelChanged);
    void Leave();
    void BindMembers(const GuildsGetGuildInfoResponse& guild);
    // The member card's popup window, shown over the guild window.
    void ShowMemberCard(const SubclassGuildMembersList& member);
    void HideMemberCard();
    engine::GameObject* MemberCardPopup() const;
    // One role call from the card, the card closing at once and taking no second action.
    void MemberAction(const rx::Observable<BaseResponse>& request);

    engine::Ref<engine::GameObject> _tabsContainer;
    engine::Ref<engine::GameObject> _createTab;
    engine::Ref<engine::GameObject> _joinTab;
    engine::Ref<VGuildTab> _guildTab;
    engine::Ref<engine::GameObject> _bossTab;
    engine::Ref<engine::GameObject> _requestsTab;
    engine::Ref<engine::GameObject> _upgradeTab;
    engine::Ref<VGuildLeaderboardTab> _leaderboardTab;
    engine::Ref<engine::Toggle> _createTabButton;
    engine::Ref<engine::Toggle> _joinTabButton;
    engine::Ref<engine::Toggle> _guildTabButton;
    engine::Ref<engine::Toggle> _bossTabButton;
    engine::Ref<engine::Toggle> _leaderboardTabButton;
    engine::Ref<engine::Toggle> _requestsTabButton;
    std::shared_ptr<engine::Sprite> _backSprite;
    engine::Ref<engine::Image> _closeButton;
    engine::Ref<VLocalizationText> _title;
    engine::Ref<UIWithNotice> _guildTabNotice;
    engine::Ref<UIWithNotice> _requestsTabNotice;
    std::function<void()> _setupJoinTab;
    std::function<void()> _setupCreateTab;
    std::function<void()> _setupBossTab;
    std::function<void()> _openSettingsGuild;
    std::function<void()> _clearJoinTab;
    std::function<void()> _clearCreateTab;
    engine::Ref<ProfileInfoView> _infoMemberView;
    engine::Ref<engine::Button> _kickButton;
    engine::Ref<engine::Button> _gmButton;
    engine::Ref<engine::Toggle> _officerToggle;
    std::function<void()> _openGuildUpgrade;
    std::function<rx::Disposable()> _subscribeDonation;

    rx::CompositeDisposable _guildGuildSubscribeDispose;
    rx::CompositeDisposable _guildMembersSubscribeDispose;
    rx::CompositeDisposable _infoMemberDisposible;
    rx::CompositeDisposable _toggles;
    rx::CompositeDisposable _lifetime;
    std::optional<GuildLangOptions::Options> _langDropdownOption;
    bool _activeModalTab = false;
    SkipRequests _skipRequests;
    bool _init = false;
    bool _created = false;
};
