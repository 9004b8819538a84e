/*
 * Draws one rewarded-video offer and reports presses on its watch button. Setup may run on each
 * redraw, while the button is subscribed once in Start and released in OnDestroy.
 */
#include "shop/VWatchAdsForReward.h"

#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "shop/RewardedVideoService.h"

void VWatchAdsForReward::Setup(const SubclassAdsRewarded& item) {
    // The copy keeps Item() independent of the caller's list.
    _item = item;
    if (_name) _name->SetKeyLocalization(NAME_KEY);
    if (_currencyItem) _currencyItem->Setup(CRYSTAL_ID, item.CountReward);
    if (_currencyPrice) _currencyPrice->SetText(LocalizationService::Instance().GetValue(BUTTON_KEY));
    // Asked once per drawing of the list: a video that gets ready later waits for the next one.
    if (_watchButton)
        _watchButton->gameObject()->SetActive(
            RewardedVideoService::Instance().IsAdReady(RewardedVideoService::REWARDED_VIDEO_AD_ID));
}

void VWatchAdsForReward::Start() {
    if (!_watchButton) return;
    // Subscribing in Setup would add a handler per redraw, and one press would then raise the
    // event several times. The tile passes itself so that the listener can tell which offer was
    // pressed.
    _subscribeHandler.Add(_watchButton->OnClickAsObservable().Subscribe(
        engine::WhileAlive(this, [](VWatchAdsForReward& me, rx::Unit) { me.OnWatchClicked.Raise(me); })));
}

void VWatchAdsForReward::OnDestroy() {
    _subscribeHandler.Dispose();
}

void VWatchAdsForReward::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_currencyPrice", _currencyPrice);
    visitor.Reference("_name", _name);
    visitor.Reference("_currencyItem", _currencyItem);
    visitor.Reference("_watchButton", _watchButton);
}
