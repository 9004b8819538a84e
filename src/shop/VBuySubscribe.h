#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/time/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassSubscriptions.h"
#include "platform/store/StoreProductMetadata.h"
#include "rx/Event.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/VColorButton.h"

// A subscription sold through the phone store: its daily reward, the days it lasts or has
// left, and the store's price. The buy button shows again once few enough days are left.
class VBuySubscribe : public engine::MonoBehaviour {
public:
    static constexpr const char* BUY_KEY = "button_buy";
    // The most days a tile shows; a server end far beyond any calendar is read as this.
    static constexpr std::int64_t MAX_DAYS_LEFT = 36'500;

    // Whole days from `now` to the end `timeStop` (seconds since the epoch), a started day
    // counted whole; 0 when it has passed, at most MAX_DAYS_LEFT, 0 for a value that is not
    // a number.
    static std::int64_t DaysLeft(double timeStop, DateTime now);

    void Setup(const SubclassSubscriptions& subscribe, double timeStop,
               const std::optional<platform::StoreProductMetadata>& metaData);
    void BuyButtonClickHandle();

    rx::Event<VBuySubscribe&> OnBuyClicked;

    const SubclassSubscriptions& Item() const { return _item; }
    const std::optional<platform::StoreProductMetadata>& MetaData() const { return _metaData; }
    VColorButton* BuyButton() const { return _button.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<VColorButton> _button;
    engine::Ref<engine::Text> _currencyPrice;
    engine::Ref<engine::Text> _dayDuration;
    engine::Ref<VLocalizationText> _name;
    engine::Ref<VCurrencyItem> _currencyItem;
    SubclassSubscriptions _item;
    std::optional<platform::StoreProductMetadata> _metaData;
};
