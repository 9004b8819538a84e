#pragma once

#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "net/api/ChatGetChatsResponse.h"
#include "rx/CompositeDisposable.h"
#include "ui/hooks/ITownActions.h"

class AlchemyPresenter;
class ArenaRankPresenter;
class Barrack;
class CEngineer;
class CMailBox;
class CraftPresenter;
class DailyRewardsPresenter;
class GuildPresenter;
class InventoryPresenter;
class NewsDailyOrderQuests;
class ProfilePresenter;
class QuestDialogPresenter;
class QuestsPresenter;
class VLoadingProgressBar;
class VReward;
class VShop;
class VTown;
class VTownPanel;
struct ProfileGetInfoResponse;

// The town scene's controller: places the town from the buildings model while the loading
// screen counts the placed objects, then refreshes the profile, the scrolls, the town and
// the daily rewards in one batch, opens each window from its building, panel button or deep
// link, follows the guild membership for the chat button, and asks to quit on Escape.
//
// Wire its references before its object is first activated: the handlers are attached when
// it wakes. Windows that this build does not have yet stay absent references; a press that
// would open one logs ABSENT_WINDOW_WARNING and opens nothing.
class CTown : public engine::MonoBehaviour, public ITownActions {
public:
    static constexpr const char* ONTOWNGOTOBARRACK = "QuestsTutorialManager.OnTownGoToBarrack";
    static constexpr const char* BARRACK_LOCK_KEY = "lock_message_complete_quest";
    static constexpr const char* EXIT_REQUEST_KEY = "exit_request_label";
    static constexpr const char* MAP_SCENE = "Map";
    static constexpr const char* PANELS = "Panels";
    static constexpr const char* SCROLL_TAG = "scroll";
    static constexpr const char* DEEP_LINK_WARNING = "Not defined ActionOpeningBuilding key: {0}";
    static constexpr const char* ABSENT_WINDOW_WARNING = "[Town] No {0} window in this build: nothing opens";
    static constexpr const char* AUTHENTICATION_TIMEOUT_WARNING = "GameCenter authetication timeout.";
    static constexpr const char* SUPPORT_LOG = "Open email app";

    // Press handlers; the scene's events call them (see Awake).
    void OnGatePressedHandle();
    void GuildClickHandle();
    void MagicTowerPressedHandle();
    void MarketPressedHandle();
    void StatuePressedHandle();
    void CavePressedHandle();
    void BarrackPressedHandle();
    void EngineerClickHandle();
    void ProfileClickHandle();
    void QuestsPressedHandle();
    void MailboxClickHandle();
    void ChatClickHandle();
    void DailyRewardsClickHandle();

    void AlchemyPressHandle() override;
    void ActionOpeningBuilding() override;

    void NoticeMagicTower(NotificationState state);
    void SupportHelperHandle(int windowLevel);
    void OnSupportClick();

    // The number of town objects the start placed (buildings plus decorations).
    int TotalLoadingBuildings() const { return _totalLoadingBuildings; }
    // True once the start-up batch has been sent (it is sent once per scene).
    bool BatchSent() const { return _batchSent; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Opener = bool (CTown::*)();

    // Queues the window at level 0, not modal, without parent; false (with the warning) for
    // a window this build lacks.
    bool RequestWindow(engine::GameObject* window, const char* name);
    bool OpenGuild();
    bool OpenMagicTower();
    bool OpenMarket();
    bool OpenStatue();
    bool OpenCave();
    bool OpenBarrack();
    bool OpenEngineer();
    bool OpenProfile();
    bool OpenQuests();

    void AttachHandlers();
    void PlaceTown();
    void FollowDecorations();
    void FollowChatWindow();
    void SendStartBatch();
    void ShowNewsDailyQuests();
    // Each state of the building badges goes on its building's view once the view is built.
    void FollowBuildingBadges();
    void FollowWorkshopBadge();
    // The barrack's news go to the barrack window and its badge on the barrack building.
    void FollowBarrackNews();
    void FollowGuildAndTowerBadges();
    static void InstallGuildHooks();
    void NoticeBuilding(const std::string& buildingId, NotificationState state);
    void ProfileInfoHandle(const ProfileGetInfoResponse& profile);
    void BatchSucceeded();
    void BatchFailed(const std::exception_ptr& failure);
    void HideLoadingScreen();
    void ShowEscapedBattleReward();
    void GuildChangeStep();
    void SendGetChats();
    void ApplyChats(const ChatGetChatsResponse& answer);
    static bool IsGuildMember();
    void AskToQuit();

    int _totalLoadingBuildings = 0;
    bool _batchSent = false;
    bool _leaving = false;
    bool _askingToQuit = false;
    engine::Ref<VLoadingProgressBar> _progressBar;
    // Every handler attached to the view's and the panel's events, detached when it goes.
    rx::CompositeDisposable _handlers;

    engine::Ref<VTown> _townView;
    engine::Ref<VTownPanel> _townUiPanel;
    engine::Ref<Barrack> _barrack;
    engine::Ref<CraftPresenter> _magicTower;
    engine::Ref<InventoryPresenter> _inventory;
    engine::Ref<QuestsPresenter> _quests;
    engine::Ref<CMailBox> _mailBox;
    engine::Ref<ArenaRankPresenter> _arenaRankPresenter;
    engine::Ref<DailyRewardsPresenter> _dailyRewards;
    engine::Ref<ProfilePresenter> _profile;
    engine::Ref<CEngineer> _engineer;
    engine::Ref<VShop> _shop;
    engine::Ref<AlchemyPresenter> _alchemyPresenter;
    engine::Ref<GuildPresenter> _guild;
    // The windows of later builds: absent until their scene objects exist.
    engine::Ref<engine::GameObject> _chat;
    engine::Ref<engine::GameObject> _supportHelper;
    engine::Ref<engine::GameObject> _dialogsTemplate;
    engine::Ref<QuestDialogPresenter> _questDialogPresenter;
    engine::Ref<NewsDailyOrderQuests> _newsDailyOrderQuestsTemplate;
    engine::Ref<engine::Transform> _windowsContainer;
    engine::Ref<VReward> _rewardTemplate;
};
