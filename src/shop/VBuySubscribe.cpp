/*
 * Fills a subscription tile and works out how many days are left. Setup treats a stop time of 0 as
 * not subscribed and shows the full duration; otherwise DaysLeft gives the number shown, which
 * also decides whether the buy button appears.
 */
#include "shop/VBuySubscribe.h"

#include <algorithm>
#include <stdexcept>

#include "core/text/LocalizationService.h"
#include "core/time/TimeSpan.h"
#include "engine/core/Visitor.h"
#include "ui/time/TimeHelper.h"

std::int64_t VBuySubscribe::DaysLeft(double timeStop, DateTime now) {
    DateTime end;
    try {
        end = TimeHelper::FromUnixTimeLocal(timeStop);
    } catch (const std::out_of_range&) {
        // Beyond the calendar: an end far in the future, or long past (or no number at all).
        return timeStop > 0 ? MAX_DAYS_LEFT : 0;
    }
    // Both lie within the calendar, so their difference and a day more fit in 64 bits.
    const std::int64_t left = end.Ticks() - now.Ticks();
    if (left <= 0) return 0;
    // Rounds up: one tick left gives 1 day, exactly one day gives 1, and one tick more gives 2.
    const std::int64_t days = (left + TimeSpan::TicksPerDay - 1) / TimeSpan::TicksPerDay;
    return std::min(days, MAX_DAYS_LEFT);
}

void VBuySubscribe::Setup(const SubclassSubscriptions& subscribe, double timeStop,
                          const std::optional<platform::StoreProductMetadata>& metaData) {
    _item = subscribe;
    _metaData = metaData;
    if (_name) _name->SetKeyLocalization(subscribe.Name);
    if (_currencyItem) {
        _currencyItem->SetIsVisible(!subscribe.DayReward.empty());
        if (!subscribe.DayReward.empty()) _currencyItem->Setup(subscribe.DayReward.front());
    }
    bool buyShown = true;
    if (timeStop == 0) {
        if (_dayDuration) _dayDuration->SetText(std::to_string(subscribe.Duration));
    } else {
        // The engine's clock, so that virtual time moves the days too.
        const std::int64_t days = DaysLeft(timeStop, TimeHelper::EngineUtcNow().ToLocalTime());
        if (_dayDuration) _dayDuration->SetText(std::to_string(days));
        // With TimeToRebuy at 3 the button is hidden at 4 days left and returns at 3. An ended
        // subscription has 0 days, so it can be bought again.
        buyShown = subscribe.TimeToRebuy >= days;
    }
    if (_button) _button->gameObject()->SetActive(buyShown);
    if (_currencyPrice)
        _currencyPrice->SetText(metaData ? metaData->localizedPriceString
                                         : LocalizationService::Instance().GetValue(BUY_KEY));
}

void VBuySubscribe::BuyButtonClickHandle() {
    OnBuyClicked.Raise(*this);
}

void VBuySubscribe::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_button", _button);
    visitor.Reference("_currencyPrice", _currencyPrice);
    visitor.Reference("_dayDuration", _dayDuration);
    visitor.Reference("_name", _name);
    visitor.Reference("_currencyItem", _currencyItem);
}
