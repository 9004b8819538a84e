#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"
#include "rx/CompositeDisposable.h"

// An item icon with a count, in one of three modes: fixed (a price or a reward), a live
// balance that rolls to each new count (with a SmoothCurrencyChange on the same object), or
// a live price shown as held against needed. Each set-up ends the tracking of the one
// before; destroying the view ends it too.
class VCurrencyItem : public engine::MonoBehaviour {
public:
    static constexpr const char* ITEM_ICON_PREFIX = "item/";
    static constexpr const char* PRICE_FULL_FORMAT = "{0} / {1}";

    // The count with grouped thousands in the client's culture ("N0").
    static std::string FormatCount(int count);

    // Whether the view's own object is set active.
    bool IsVisible() const;
    void SetIsVisible(bool value);

    void Setup(const std::string& id, int count);
    void Setup(const SubclassSpend& spend);
    void Setup(const SubclassReward& reward);
    void SetupInventoryItem(const std::string& id);
    void SetupPriceFull(const std::string& id, int countNeed);

    // Null on a view without a count.
    engine::Text* CountText() const { return _count.Get(); }
    engine::Image* IconImage() const { return _icon.Get(); }
    // Whether an inventory item is being tracked.
    bool IsTracking() const { return static_cast<bool>(_subscribeHandler); }

    void Configure(engine::Text* count, engine::Image* icon);

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void LoadIcon(const std::string& id);
    void StopTracking();
    // The new tracking's generation.
    std::uint64_t NewTracking();
    void Keep(std::uint64_t tracking, rx::Disposable subscription);

    engine::Ref<engine::Text> _count;
    engine::Ref<engine::Image> _icon;
    std::unique_ptr<rx::CompositeDisposable> _subscribeHandler;
    std::uint64_t _trackingGeneration = 0;
};
