#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/ToggleGroup.h"
#include "net/api/SubclassBaseQuest.h"
#include "progress/QuestBlockConteiner.h"
#include "progress/QuestsCacheService.h"
#include "progress/VDailyquestElement.h"
#include "progress/VOrderElement.h"
#include "progress/VOrderQuestDetailView.h"
#include "progress/VQuestDetailView.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "ui/binding/CollectionInstantiatorBinder.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/UIWithNotice.h"

class VWindowAnimation;

// The quests window: mission quests, daily quests, daily orders and achievements in four
// tabs; claims rewards, sends the player to the map or to a building, and marks what the
// player has seen. A level-0 window that stays in its scene: the window manager shows and
// hides its object. The town (its button and the deep link "quests") and the map's quests
// button open it with Open.
class QuestsPresenter : public engine::MonoBehaviour {
public:
    using Quest = std::shared_ptr<const SubclassBaseQuest>;

    static constexpr const char* TAB_ACHIVIEMENTS = "achievements";
    static constexpr const char* TAB_MISSIONS = "missions";
    static constexpr const char* TAB_DAILY = "daily";
    static constexpr const char* TAB_ORDERS = "orders";
    static constexpr const char* DEEP_LINK_WARNING = "Not define ActionOpeningBuilding key: {0}";
    static constexpr const char* DAILY_TAB_QUEST = "winning_with_2_pets";
    static constexpr const char* ORDERS_TAB_QUEST = "completing_daily_quests";
    static constexpr const char* ORDERS_TAB_ARRIVAL_QUEST = "helping_stone_golem";
    static constexpr const char* TOWN_VIEW_QUEST = "wearing_item";
    static constexpr const char* MAP_SCENE = "Map";
    static constexpr const char* TOWN_SCENE = "Town";

    // Queues the scene's quests window on the window manager at level 0, not modal,
    // without parent; false when the loaded scenes hold none.
    static bool Open();

    void ChangeTab(const std::optional<std::string>& tab);
    void OnClickTuttorial();
    void OnRewardClickHandle();
    void OnGotoMapHandle(const SubclassBaseQuest& quest);
    void OnGotoBuildingHandle();
    // Builds the achievement groups from the cache's groups.
    void GenerateAchievements();

    const std::optional<std::string>& LastTab() const { return _lastTab; }
    // The quest selected in a tab, or null.
    Quest SelectedQuest(const std::string& tab) const;
    std::shared_ptr<SubclassAchievements> SelectedAchievement() const { return _lastSelectedAchiv; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FirstShow();
    rx::Disposable SetupDailyRow(VDailyquestElement& row, const QuestsCacheService::DailyQuest& quest);
    rx::Disposable SetupOrderRow(VOrderElement& row, const QuestsCacheService::DailyOrder& order);
    void SetTabBadges();
    void SetRowBadges();
    void ShowNoOrders();
    void ClearOrderSelection();
    void TakePendingDeepLink();
    void OnClosed();
    void MarkSeenTabs();
    void ShowTab(UIWithNotice* badge, bool parentObject, bool visible);
    engine::Toggle* TabToggle(UIWithNotice* badge) const;
    void RestoreDetail(const std::string& tab, const Quest& quest);
    void OnAchievementTile(const std::string& group, VAchievementToggleItem* tile);
    void OnExpander(VExpander* expander);

    engine::Ref<VLocalizationText> _title;
    engine::Ref<VQuestDetailView> _missionsDetail;
    engine::Ref<VOrderQuestDetailView> _orderDetail;
    engine::Ref<engine::ToggleGroup> _questToggleGroup;
    engine::Ref<engine::ToggleGroup> _achivToggleGroup;
    engine::Ref<engine::Transform> _dailyContainer;
    engine::Ref<engine::Transform> _ordersContainer;
    engine::Ref<engine::Transform> _achievementsContainer;
    engine::Ref<UIWithNotice> _missionsTabNotice;
    engine::Ref<UIWithNotice> _dailyTabNotice;
    engine::Ref<UIWithNotice> _ordersTabNotice;
    engine::Ref<engine::GameObject> _noOrdersPanel;
    engine::Ref<engine::TextBase> _ordersResetTime;
    std::shared_ptr<engine::Sprite> _achivBorderComplete;
    std::shared_ptr<engine::Sprite> _achivBorderProgress;

    std::optional<std::string> _lastTab;
    std::map<std::string, Quest> _lastSelectedQuest;
    std::set<std::string> _seeTabs;
    std::shared_ptr<SubclassAchievements> _lastSelectedAchiv;
    std::vector<QuestBlockConteiner> _achivHelperListContainers;
    std::unique_ptr<CollectionInstantiator<VDailyquestElement, QuestsCacheService::DailyQuest>> _dailyBinder;
    std::unique_ptr<CollectionInstantiator<VOrderElement, QuestsCacheService::DailyOrder>> _orderBinder;
    rx::CompositeDisposable _subscriptions;
    rx::CompositeDisposable _achievementSubscriptions;
    engine::Ref<VWindowAnimation> _window;
    rx::Disposable _closed;
    bool _initialized = false;
};
