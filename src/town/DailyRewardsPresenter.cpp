/*
 * Draws the cached calendar into the day views and takes today's reward once its details popup
 * closes. UpdateViews is the single drawing path: it runs on enable and again after a take, and
 * each run drops the old subscriptions before PressedHandle adds new ones. A tap goes through
 * ShowDetails, which remembers the day; the popup's closed event goes through DetailsClosed to
 * TakeRewardHandle. The answer is stored in the notification service first and then drawn from
 * there, so the window and the badge share one calendar.
 */
#include "town/DailyRewardsPresenter.h"

#include <utility>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Canvas.h"
#include "net/MainServerService.h"
#include "net/api/ProfileDailyRewardDailyRewardListResponse.h"
#include "net/api/ProfileDailyRewardDailyRewardTakeResponse.h"
#include "net/api/ServerRequest.h"
#include "shop/ItemDetailsPresenter.h"
#include "town/AbilityView.h"
#include "town/DailyRewardsNotificationService.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/hints/HintType.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/time/TimeFormatOutput.h"
#include "ui/time/TimeHelper.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

std::string Localized(const std::string& key) {
    return LocalizationService::Instance().GetValue(key);
}

// The first creature template whose soul is that reward; null for none.
const SubclassCreaturesTemplate* CreatureOfSoul(const std::string& rewardId) {
    // Walks the whole configuration until a soul matches; entries without a template are skipped.
    for (const auto& [id, creature] : WorldConfigCacheService::Instance().Creatures())
        if (creature && creature->SoulItem == rewardId) return creature;
    return nullptr;
}

}  // namespace

void DailyRewardsPresenter::Configure(const Parts& parts) {
    _container = parts.Container;
    _lastDayView = parts.LastDayView;
    _abilitiesContainer = parts.AbilitiesContainer;
    _timeToRewardField = parts.TimeToRewardField;
    _timeToRewardObject = parts.TimeToRewardObject;
    _disabledColor = parts.DisabledColor;
    _disabledArrow = parts.DisabledArrow;
}

void DailyRewardsPresenter::OnEnable() {
    InterfaceSound::Play(WINDOW_SOUND);
    // Must come before UpdateViews: PressedHandle subscribes to the popup's window animation found
    // here.
    FindItemDetails();
    UpdateViews();
}

void DailyRewardsPresenter::OnDisable() {
    // Records the badge as it stands at this moment, so a take answered while the window was open
    // is already counted.
    DailyRewardsNotificationService::Instance().DialogShowed();
}

void DailyRewardsPresenter::OnDestroy() {
    _disposables.Dispose();
}

void DailyRewardsPresenter::FindItemDetails() {
    auto* canvas = GetComponentInParent<engine::Canvas>(true);
    _itemDetailPresenter = ItemDetailsPresenter::GetPresenterByCanvas(canvas);
    _itemDetailPresenterWinAnim =
        _itemDetailPresenter ? _itemDetailPresenter->GetComponent<VWindowAnimation>() : nullptr;
}

void DailyRewardsPresenter::UpdateViews() {
    // Clear keeps the composite usable for the subscriptions added below, while Dispose in
    // OnDestroy ends it. Without this, each redraw would leave one more handler on every day and a
    // single tap would be handled several times.
    _disposables.Clear();
    DailyRewardsNotificationService& service = DailyRewardsNotificationService::Instance();
    if (!service.ResponseCache()) return;
    // A copy, since the day may be changed below and the service then replaces the calendar it
    // holds.
    ProfileDailyRewardDailyRewardListResponse calendar = *service.ResponseCache();
    if (calendar.DailyRewards.empty()) return;
    // With -1 and nothing to take, no index is today or past, so all days turn grey. SetDayLabel
    // then gives index 0 the tomorrow label, because 0 - 1 == -1.
    if (calendar.CurrentDay == LAST_CALENDAR_DAY && !calendar.TakeActive) {
        // The week is over: every day is to come until the server sends the next calendar.
        calendar.CurrentDay = -1;
        service.SetResponseCache(calendar);
    }
    const int currentDay = calendar.CurrentDay;
    const bool takeActive = calendar.TakeActive;

    if (_timeToRewardObject) _timeToRewardObject->SetActive(!takeActive);
    // Worked out once per draw; this class does not count it down between draws.
    if (!takeActive && _timeToRewardField)
        _timeToRewardField->SetText(TimeHelper::TimeSpanToDD_HH_MM(TimeHelper::TimeToNextUtcMidnight(),
                                                                   TimeFormatOutput::Day_HourMinute));

    const std::string dayLabel = Localized(DAY_LABEL_KEY);
    const std::string todayLabel = Localized(TODAY_LABEL_KEY);
    const std::string tomorrowLabel = Localized(TOMORROW_LABEL_KEY);
    // With day 2 and the reward still there, 0 and 1 are past, 2 is today and the rest are to
    // come. Once it is taken, 0 to 2 are past and no day is today.
    const auto isToday = [&](int i) { return i == currentDay && takeActive; };
    const auto isPast = [&](int i) { return i < currentDay || (i == currentDay && !takeActive); };

    // The last entry is split off for the large view; the empty calendar was turned away above, so
    // end() - 1 is valid. Seven entries give six here, and the last day gets index 6.
    const std::vector<SubclassDailyRewards> days(calendar.DailyRewards.begin(),
                                                 calendar.DailyRewards.end() - 1);
    const SubclassDailyRewards last = calendar.DailyRewards.back();
    if (_container) {
        // The callback gets no index, so this counts the calls and fits the calendar only as long
        // as the views are bound in list order.
        int i = 0;
        CollectionInstantiator<>::Update<DayView>(
            *_container, days, [&](DayView* view, const SubclassDailyRewards& day) {
                // The grey and the arrow sprite go in before SetState, which applies them.
                view->SetDisabledColor(_disabledColor);
                view->SetDisableSpriteArrow(_disabledArrow);
                view->SetIcon(ListItemPresenter::ITEM_ICON_PREFIX + day.RewardId);
                view->SetBorderFlag(day.Flag);
                SetDayLabel(*view, currentDay, i, todayLabel, tomorrowLabel, dayLabel);
                SetState(isToday(i), isPast(i), *view);
                PressedHandle(isToday(i), day, *view);
                ++i;
            });
    }

    DayView* lastView = _lastDayView.Get();
    if (!lastView) return;
    const int i = static_cast<int>(days.size());
    const SubclassCreaturesTemplate* creature = CreatureOfSoul(last.RewardId);
    if (creature) lastView->SetIcon("creature_full/" + creature->Id);
    lastView->SetDayLabelText(CompositeFormat::Format(dayLabel, {static_cast<std::int64_t>(i + 1)}));
    lastView->SetDisabledColor(_disabledColor);
    // The same binding as in the container, with the index that follows the days bound there.
    PressedHandle(isToday(i), last, *lastView);
    SetDayLabel(*lastView, currentDay, i, todayLabel, tomorrowLabel, dayLabel);
    SetState(isToday(i), isPast(i), *lastView);
    if (creature) BindAbilities(creature->Id, currentDay == i);
}

void DailyRewardsPresenter::BindAbilities(const std::string& creatureId, bool current) {
    const SubclassCreaturesTemplate* creature = nullptr;
    if (!_abilitiesContainer ||
        !WorldConfigCacheService::Instance().Creatures().TryGetValue(creatureId, creature) || !creature)
        return;
    const LocalizationService& localization = LocalizationService::Instance();
    // The skills have the grey of days to come until the calendar stands on the last day.
    const engine::Color color = current ? engine::Color::white : _disabledColor;
    // Copied: binding must not see the configuration change under it.
    const std::vector<SubclassActiveskills> skills = creature->Activeskills;
    CollectionInstantiator<>::Update<AbilityView>(
        *_abilitiesContainer, skills, [&](AbilityView* view, const SubclassActiveskills& skill) {
            view->SetIcon("skills/" + skill.Id);
            if (UiElementWithHint* hint = view->Hint())
                hint->SetHintWithDamageType(localization.GetValue(skill.Name),
                                            localization.GetDescriptions(skill.Description), skill.Type,
                                            HintType::Default);
            if (engine::Image* icon = view->IconImage()) icon->SetColor(color);
            if (engine::Image* border = view->BorderImage()) border->SetColor(color);
        });
}

void DailyRewardsPresenter::SetState(bool isCurrentDay, bool isPastDay, DayView& view) {
    // Past wins if both flags are set; neither flag means a day to come.
    if (isPastDay)
        view.SetState(DayView::RewardState::Past);
    else if (isCurrentDay)
        view.SetState(DayView::RewardState::Today);
    else
        view.SetState(DayView::RewardState::Following);
}

void DailyRewardsPresenter::SetDayLabel(DayView& view, int currentDay, int currentFieldIndex,
                                        const std::string& dailyrewardsTodayLabel,
                                        const std::string& dailyrewardsTomorrowLabel,
                                        const std::string& dailyrewardsDayLabel) {
    // The tomorrow test is written so that the server's day cannot overflow.
    if (currentFieldIndex == currentDay)
        view.SetDayLabelText(dailyrewardsTodayLabel);
    else if (currentFieldIndex - 1 == currentDay)
        view.SetDayLabelText(dailyrewardsTomorrowLabel);
    else
        view.SetDayLabelText(CompositeFormat::Format(dailyrewardsDayLabel,
                                                     {static_cast<std::int64_t>(currentFieldIndex) + 1}));
}

void DailyRewardsPresenter::PressedHandle(bool isCurrentDay, const SubclassDailyRewards& model,
                                          DayView& view) {
    // The model is captured by value because the calendar it came from is local to UpdateViews.
    // The view is held by reference and checked, as it may be gone by the time of the tap.
    _disposables.Add(view.OnPressed.Add(engine::WhileAlive(
        this, [isCurrentDay, model, day = engine::Ref<DayView>(&view)](DailyRewardsPresenter& me) {
            if (day) me.ShowDetails(isCurrentDay, model, *day);
        })));
    // Without the animation a tap still opens the popup, but its closing is not heard and nothing
    // is taken.
    if (!_itemDetailPresenterWinAnim) return;
    // Every day listens to the same popup, so one closing calls DetailsClosed once per day: with
    // seven days, seven times, and _showedDayView tells which call counts.
    _disposables.Add(_itemDetailPresenterWinAnim->OnClosed().Add(engine::WhileAlive(
        this, [isCurrentDay, model, day = engine::Ref<DayView>(&view)](DailyRewardsPresenter& me) {
            if (day) me.DetailsClosed(isCurrentDay, model, *day);
        })));
}

void DailyRewardsPresenter::ShowDetails(bool isCurrentDay, const SubclassDailyRewards& model, DayView& view) {
    _showedDayView = &view;
    ItemDetailsPresenter* popup = _itemDetailPresenter.Get();
    if (!popup) return;
    // Filling the popup may run code that destroys it, so it is tested again before the label is
    // set.
    const engine::AliveGuard alive(popup);
    // The chest key is tested first, then a creature's soul; any other reward gets the plain item
    // details.
    if (model.IsChestKey) {
        popup->SetChestId(model.RewardId);
    } else if (const SubclassCreaturesTemplate* creature = CreatureOfSoul(model.RewardId)) {
        popup->SetCreatureId(creature->Id);
    } else {
        popup->ShowDetailInfo(model);
    }
    // Set after the content, and just for today's day, as that is the one whose closing takes the
    // reward.
    if (alive && isCurrentDay) popup->SetCustomBottonLabelKey(TAKE_LABEL_KEY);
}

void DailyRewardsPresenter::DetailsClosed(bool isCurrentDay, const SubclassDailyRewards& model,
                                          DayView& view) {
    // Turns away the calls for the other days, and closings of a popup that no day here opened.
    if (_showedDayView.Get() != &view) return;
    // Cleared first: a take that comes back at once must not see this press again.
    _showedDayView = nullptr;
    if (!isCurrentDay) return;
    const engine::AliveGuard alive(this);
    const engine::Ref<DayView> day(&view);
    if (model.RewardId == WEEKLY_REWARD_ID) _weeklyRewardTaking.Raise();
    // Listeners of the weekly event may have destroyed the window or the day.
    if (alive && day) TakeRewardHandle(*day);
}

void DailyRewardsPresenter::TakeRewardHandle(DayView& view) {
    const engine::Ref<DayView> day(&view);
    const auto taken = engine::WhileAlive(
        this, [](DailyRewardsPresenter&, const ProfileDailyRewardDailyRewardTakeResponse& answer) {
            InterfaceSound::Play(AWARD_SOUND);
            InventoryService::Instance().AddRewardItems(answer.Reward);
        });
    const auto listed = engine::WhileAlive(
        this, [day](DailyRewardsPresenter& me, const ProfileDailyRewardDailyRewardListResponse& calendar) {
            // Stored before the redraw, because UpdateViews reads the calendar from the service.
            DailyRewardsNotificationService::Instance().SetResponseCache(calendar);
            const engine::AliveGuard alive(&me);
            me.UpdateViews();
            // Played after the redraw, which may have removed the view or the window.
            if (alive && day) day->PlayFx();
        });
    // A failed batch delivers neither answer: the calendar, the inventory and the views stay
    // as they were, and today's day can be pressed again.
    ServerRequestChain::Run<MainServerService::BatchRecords>(
        [taken, listed] {
            MainServerService& server = MainServerService::Instance();
            server.BatchStart();
            // Queued ahead of the list, so that the calendar is asked for after the take. Both
            // error handlers are empty: the chain receives the outcome of the batch as a whole.
            ServerRequest::ProfileDailyRewardDailyRewardTake().Subscribe(taken, [](std::exception_ptr) {});
            ServerRequest::ProfileDailyRewardDailyRewardList().Subscribe(listed, [](std::exception_ptr) {});
            return server.BatchEnd();
        },
        *this, nullptr);
}

void DailyRewardsPresenter::Visit(engine::Visitor& visitor) {
    // The popup, its animation and the pressed day are left out: the first two are looked up on
    // each enable, the last is set by a tap.
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_container", _container);
    visitor.Reference("_lastDayView", _lastDayView);
    visitor.Reference("_abilitiesContainer", _abilitiesContainer);
    visitor.Reference("_timeToRewardField", _timeToRewardField);
    visitor.Reference("_timeToRewardObject", _timeToRewardObject);
    visitor.Field("_disabledColor", _disabledColor);
    visitor.Field("_disabledArrow", _disabledArrow);
}
