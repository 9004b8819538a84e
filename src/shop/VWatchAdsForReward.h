#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassAdsRewarded.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/text/VLocalizationText.h"

// A rewarded-video offer: the crystals a watched video gives and the watch button, shown only
// while a video is ready when the list is drawn.
class VWatchAdsForReward : public engine::MonoBehaviour {
public:
    static constexpr const char* NAME_KEY = "watch_ads_for_crystal_reward_name";
    static constexpr const char* BUTTON_KEY = "button_watch_ads_for_crystal_reward";
    static constexpr const char* CRYSTAL_ID = "crystal";

    void Setup(const SubclassAdsRewarded& item);

    rx::Event<VWatchAdsForReward&> OnWatchClicked;

    const SubclassAdsRewarded& Item() const { return _item; }
    engine::Button* WatchButton() const { return _watchButton.Get(); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _currencyPrice;
    engine::Ref<VLocalizationText> _name;
    engine::Ref<VCurrencyItem> _currencyItem;
    engine::Ref<engine::Button> _watchButton;
    rx::CompositeDisposable _subscribeHandler;
    SubclassAdsRewarded _item;
};
