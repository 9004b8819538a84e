#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassDailyRewards.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "town/DayView.h"

class ItemDetailsPresenter;
class VWindowAnimation;

// The daily rewards window: the calendar the badge service keeps, one day view per day (the
// last one large, with the skills of the creature whose soul it gives), the countdown to the
// next midnight UTC while nothing can be taken. A tapped day opens the item details popup
// of the window's canvas; closing the popup opened from today's day takes the reward, and
// the calendar that comes with the take is drawn. Hiding the window records the badge.
class DailyRewardsPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* WINDOW_SOUND = "KestromAudio / Window";
    static constexpr const char* AWARD_SOUND = "KestromAudio / Award";
    static constexpr const char* DAY_LABEL_KEY = "dailyrewards_day_label";
    static constexpr const char* TODAY_LABEL_KEY = "dailyrewards_today_label";
    static constexpr const char* TOMORROW_LABEL_KEY = "dailyrewards_tomorrow_label";
    static constexpr const char* TAKE_LABEL_KEY = "button_take";
    static constexpr const char* WEEKLY_REWARD_ID = "soul_bombling";
    // The day after which a calendar whose reward is taken starts over.
    static constexpr int LAST_CALENDAR_DAY = 6;

    // Raised when today's reward "soul_bombling" is about to be taken: where the rate-us
    // prompt of the scene, if it has one, hears of the weekly reward.
    const rx::Event<>& OnWeeklyRewardTaking() const { return _weeklyRewardTaking; }

    void UpdateViews();
    void SetState(bool isCurrentDay, bool isPastDay, DayView& view);
    void SetDayLabel(DayView& view, int currentDay, int currentFieldIndex,
                     const std::string& dailyrewardsTodayLabel, const std::string& dailyrewardsTomorrowLabel,
                     const std::string& dailyrewardsDayLabel);
    void PressedHandle(bool isCurrentDay, const SubclassDailyRewards& model, DayView& view);
    void TakeRewardHandle(DayView& view);

    struct Parts {
        engine::Transform* Container = nullptr;
        DayView* LastDayView = nullptr;
        engine::Transform* AbilitiesContainer = nullptr;
        engine::Text* TimeToRewardField = nullptr;
        engine::GameObject* TimeToRewardObject = nullptr;
        engine::Color DisabledColor = engine::Color::white;
        std::shared_ptr<engine::Sprite> DisabledArrow;
    };
    void Configure(const Parts& parts);

    engine::Text* TimeToRewardField() const { return _timeToRewardField.Get(); }
    engine::GameObject* TimeToRewardObject() const { return _timeToRewardObject.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindItemDetails();
    void BindAbilities(const std::string& creatureId, bool current);
    void ShowDetails(bool isCurrentDay, const SubclassDailyRewards& model, DayView& view);
    void DetailsClosed(bool isCurrentDay, const SubclassDailyRewards& model, DayView& view);

    engine::Ref<engine::Transform> _container;
    engine::Ref<DayView> _lastDayView;
    engine::Ref<engine::Transform> _abilitiesContainer;
    engine::Ref<engine::Text> _timeToRewardField;
    engine::Ref<engine::GameObject> _timeToRewardObject;
    engine::Color _disabledColor = engine::Color::white;
    std::shared_ptr<engine::Sprite> _disabledArrow;
    rx::CompositeDisposable _disposables;
    engine::Ref<ItemDetailsPresenter> _itemDetailPresenter;
    engine::Ref<VWindowAnimation> _itemDetailPresenterWinAnim;
    engine::Ref<DayView> _showedDayView;
    rx::Event<> _weeklyRewardTaking;
};
