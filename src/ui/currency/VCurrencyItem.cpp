/*
 * Shows an item's icon and count, either once or following the inventory. Both live set-ups take
 * the same path: NewTracking ends the previous subscription and hands out a generation number,
 * ObserveItem delivers counts to a callback, and Keep stores the subscription only if that number
 * is still current. The fixed Setup merely stops the tracking. Callbacks that touch the view are
 * wrapped in WhileAlive, since the inventory may report after the view is gone.
 */
#include "ui/currency/VCurrencyItem.h"

#include <cstdint>

#include "core/text/CompositeFormat.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Sprite.h"
#include "ui/currency/SmoothCurrencyChange.h"
#include "ui/hooks/InterfaceIcons.h"

std::string VCurrencyItem::FormatCount(int count) {
    return CompositeFormat::FormatValue(static_cast<std::int64_t>(count), "N0");
}

void VCurrencyItem::Configure(engine::Text* count, engine::Image* icon) {
    _count = count;
    _icon = icon;
}

bool VCurrencyItem::IsVisible() const {
    return gameObject()->activeSelf();
}

void VCurrencyItem::SetIsVisible(bool value) {
    gameObject()->SetActive(value);
}

void VCurrencyItem::Setup(const std::string& id, int count) {
    if (_count) _count->SetText(FormatCount(count));
    // A view that already shows this item keeps its icon instead of loading it again.
    engine::Image* icon = _icon.Get();
    const std::shared_ptr<engine::Sprite> shown = icon ? icon->sprite() : nullptr;
    // The length test must come first: for an id longer than the sprite name the unsigned
    // subtraction would wrap, and compare would throw. A 9-character name and a 4-character id are
    // compared from position 5.
    const bool showsItem = shown && shown->name().size() >= id.size() &&
                           shown->name().compare(shown->name().size() - id.size(), id.size(), id) == 0;
    if (!showsItem) LoadIcon(id);
    StopTracking();
}

void VCurrencyItem::Setup(const SubclassSpend& spend) {
    Setup(spend.Id, spend.Count);
}

void VCurrencyItem::Setup(const SubclassReward& reward) {
    Setup(reward.Id, reward.Count);
}

void VCurrencyItem::SetupInventoryItem(const std::string& id) {
    LoadIcon(id);
    // Taken before subscribing, because a count may arrive inside ObserveItem and start another
    // set-up.
    const std::uint64_t tracking = NewTracking();
    InventoryService& inventory = InventoryService::Instance();
    // Shared so that the last count outlives this call and stays common to copies of the callback.
    // It starts at the present balance: a first report of the same number is shown without a roll,
    // and a later change from 100 to 130 rolls between those two.
    auto oldValue = std::make_shared<int>(inventory.GetCountItem(id));
    engine::Ref<SmoothCurrencyChange> smooth(gameObject()->GetComponent<SmoothCurrencyChange>());
    // A balance without its roll still shows its count.
    const auto showCount = engine::WhileAlive(this, [](VCurrencyItem& me, int n) {
        if (me._count) me._count->SetText(FormatCount(n));
    });
    Keep(tracking, inventory.ObserveItem(id, [smooth, oldValue, showCount](int n) {
        if (smooth)
            smooth->PlayAnim(*oldValue, n);
        else
            showCount(n);
        *oldValue = n;
    }));
}

void VCurrencyItem::SetupPriceFull(const std::string& id, int countNeed) {
    LoadIcon(id);
    const std::uint64_t tracking = NewTracking();
    Keep(tracking, InventoryService::Instance().ObserveItem(
                       id, engine::WhileAlive(this, [countNeed](VCurrencyItem& me, int n) {
                           // Holding 5 with 20 needed reads "5 / 20"; the needed count is fixed at
                           // set-up, and only the held one changes.
                           if (me._count)
                               me._count->SetText(CompositeFormat::Format(
                                   PRICE_FULL_FORMAT,
                                   {static_cast<std::int64_t>(n), static_cast<std::int64_t>(countNeed)}));
                       })));
}

void VCurrencyItem::LoadIcon(const std::string& id) {
    InterfaceIcons::Load(_icon.Get(), ITEM_ICON_PREFIX + id);
}

// The generation rises even when nothing is tracked, so a number handed out earlier stops
// matching.
void VCurrencyItem::StopTracking() {
    // Moved out first: a disposal that reaches back into this view finds no tracking.
    ++_trackingGeneration;
    std::unique_ptr<rx::CompositeDisposable> tracking = std::move(_subscribeHandler);
    if (tracking) tracking->Dispose();
}

std::uint64_t VCurrencyItem::NewTracking() {
    StopTracking();
    _subscribeHandler = std::make_unique<rx::CompositeDisposable>();
    return _trackingGeneration;
}

// If set-up 4 triggers set-up 5 while subscribing, Keep later runs with 4, finds 5 and disposes
// the late subscription, leaving the newer one in place.
void VCurrencyItem::Keep(std::uint64_t tracking, rx::Disposable subscription) {
    // The first count arrives during the subscription; should it have led to another set-up
    // (or the view's end), this tracking is no longer the view's.
    if (_subscribeHandler && _trackingGeneration == tracking)
        _subscribeHandler->Add(std::move(subscription));
    else
        subscription.Dispose();
}

void VCurrencyItem::OnDestroy() {
    // Raising the generation here also makes Keep dispose a subscription still being made when the
    // view ends.
    StopTracking();
}

void VCurrencyItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_count", _count);
    visitor.Reference("_icon", _icon);
}
