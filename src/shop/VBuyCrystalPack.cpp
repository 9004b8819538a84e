/*
 * Fills a crystal pack tile from two sources: the pack and chest tables give the picture, name and
 * crystal count, while the store's metadata gives the price. A click only raises an event with the
 * tile.
 */
#include "shop/VBuyCrystalPack.h"

#include <algorithm>

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

void VBuyCrystalPack::Setup(const SubclassCrystalPacks& item,
                            const std::optional<platform::StoreProductMetadata>& metaData) {
    _item = item;
    _metaData = metaData;
    InterfaceIcons::Load(_icon.Get(), ICON_PREFIX + item.ItemId);
    // Packs take their names from the chest table.
    const auto& chests = WorldConfigCacheService::Instance().Cache().Chests;
    const auto chest = std::find_if(chests.begin(), chests.end(),
                                    [&item](const SubclassChests& entry) { return entry.Id == item.ItemId; });
    // A missing chest is logged but does not stop the set-up; the item id then serves as the name
    // key.
    if (chest == chests.end())
        engine::Debug::LogWarning(
            CompositeFormat::Format(UNKNOWN_PACK_WARNING, {item.ProductsId.Id, item.ItemId}));
    if (_name) _name->SetKeyLocalization(chest != chests.end() ? chest->Name : item.ItemId);
    if (_currencyItem) _currencyItem->Setup(CRYSTAL_ID, item.CountReward);
    // The price text is the store's own localized string. Without metadata the buy caption stands
    // in its place, so no amount is shown that the store did not give.
    if (_currencyPrice)
        _currencyPrice->SetText(metaData ? metaData->localizedPriceString
                                         : LocalizationService::Instance().GetValue(BUY_KEY));
}

void VBuyCrystalPack::BuyButtonClickHandle() {
    OnBuyClicked.Raise(*this);
}

void VBuyCrystalPack::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_button", _button);
    visitor.Reference("_currencyPrice", _currencyPrice);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_name", _name);
    visitor.Reference("_currencyItem", _currencyItem);
}
