#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBase.h"
#include "net/api/SubclassChests.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassShop.h"
#include "net/api/SubclassSpend.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/widgets/VColorButton.h"

// A chest offer of the shop, or the empty tile that fills the chest row. Shows the price or
// the chests the held keys open for free, and dims a guild chest the player's guild level has
// not reached. Reused by the list: each set-up replaces what the last one left.
class VBuyChest : public engine::MonoBehaviour {
public:
    static constexpr const char* FREE_LEFT_KEY = "shop_chest_left_free";
    static constexpr const char* ICON_PREFIX = "shop/";
    static constexpr const char* UNKNOWN_CHEST_WARNING =
        "[Shop] The chest offer {0} names the unknown chest {1}";
    static constexpr engine::Color _dark{0.7f, 0.7f, 0.7f, 1.0f};

    // True when the tile shows a real chest the player may buy.
    bool Setup(const std::optional<SubclassShop>& item, NotificationState notice);
    void UpdateStateWithInventory();
    // Both only for a filled tile, whatever the button looks like.
    void BuyButtonClickHandle();
    void ClickHandle();

    rx::Event<VBuyChest&> OnBuyClicked;
    rx::Event<VBuyChest&> OnClicked;

    bool IsEmpty() const { return _isEmpty; }
    bool IsLocked() const { return _isLocked; }
    const std::optional<SubclassShop>& Item() const { return _item; }
    const SubclassChests& Chest() const { return _chest; }
    const SubclassSpend& ChestSpend() const { return _chestSpend; }
    VColorButton* BuyButton() const { return _button.Get(); }

    // Set-up, as content sets it: the background of an empty tile and the grey material.
    void SetLooks(std::shared_ptr<engine::Sprite> empty, std::shared_ptr<engine::Material> grayscale);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    // Whether the player's guild level reaches the chest's; keeps why it is locked.
    bool IsUnlockedForGuild(const std::string& chestId);
    void ApplyLook(bool unlocked);

    engine::Ref<VColorButton> _button;
    engine::Ref<engine::GameObject> _buttonText;
    engine::Ref<VCurrencyItem> _currencyPrice;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _background;
    std::shared_ptr<engine::Sprite> _empty;
    std::shared_ptr<engine::Sprite> _backgroundSprite;
    engine::Ref<VLocalizationText> _name;
    engine::Ref<engine::Text> _leftDescr;
    engine::Ref<engine::GameObject> _free;
    engine::Ref<engine::Image> _lock;
    engine::Ref<UIWithNotice> _notice;
    std::shared_ptr<engine::Material> _grayscale;

    std::vector<engine::Ref<engine::Image>> _imagesToGrayscale;
    std::vector<engine::Ref<engine::TextBase>> _textsToGrayscale;
    bool _grayscaleCollected = false;
    rx::CompositeDisposable _subscribeHandler;
    bool _isEmpty = true;
    bool _isLocked = false;
    std::optional<SubclassShop> _item;
    SubclassChests _chest;
    SubclassSpend _chestSpend;
    std::vector<SubclassDescription> _lockDescription;
};
