/*
 * Declares the tile for one crystal pack. Setup stores the pack with its store metadata and draws
 * them, and a buy click hands the whole tile to the subscribers, who can read both back from it.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassCrystalPacks.h"
#include "platform/store/StoreProductMetadata.h"
#include "rx/Event.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/VColorButton.h"

// A crystal pack sold through the phone store: the crystals it gives and the store's price.
class VBuyCrystalPack : public engine::MonoBehaviour {
public:
    static constexpr const char* ICON_PREFIX = "shop/";
    static constexpr const char* BUY_KEY = "button_buy";
    static constexpr const char* CRYSTAL_ID = "crystal";
    static constexpr const char* UNKNOWN_PACK_WARNING =
        "[Shop] The crystal pack {0} names the unknown chest {1}";

    // An empty metaData is allowed and shows the buy caption in place of a price. Calling it again
    // replaces the stored pack and metadata.
    void Setup(const SubclassCrystalPacks& item,
               const std::optional<platform::StoreProductMetadata>& metaData);
    void BuyButtonClickHandle();

    rx::Event<VBuyCrystalPack&> OnBuyClicked;

    const SubclassCrystalPacks& Item() const { return _item; }
    // Empty until a Setup that was given metadata, so test it before use.
    const std::optional<platform::StoreProductMetadata>& MetaData() const { return _metaData; }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<VColorButton> _button;
    engine::Ref<engine::Text> _currencyPrice;
    engine::Ref<engine::Image> _icon;
    engine::Ref<VLocalizationText> _name;
    engine::Ref<VCurrencyItem> _currencyItem;
    SubclassCrystalPacks _item;
    std::optional<platform::StoreProductMetadata> _metaData;
};
