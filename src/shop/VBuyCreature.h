#pragma once

#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "net/api/SubclassCreaturesTemplate.h"
#include "net/api/SubclassShop.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/VColorButton.h"

// A creature offer of the shop: its picture, name, description and skills, and a buy button
// that fills as the player collects the price's souls. Reused by the list: each set-up
// replaces what the last one left.
class VBuyCreature : public engine::MonoBehaviour {
public:
    static constexpr const char* NEED_SOULS_KEY = "shop_creatures_warning_popup_need_souls";
    static constexpr const char* ICON_PREFIX = "creature_full/";
    static constexpr const char* SKILL_ICON_PREFIX = "skills/";
    static constexpr const char* UNKNOWN_CREATURE_WARNING =
        "[Shop] The creature offer {0} names the unknown creature {1}";

    void Setup(const SubclassShop& petItem, bool wasBought);
    // Raises OnBuyClicked when the button looks enabled, else warns.
    void BuyButtonClickHandle();
    void InfoButtonClickHandle();
    void OnClickForWarning();

    rx::Event<VBuyCreature&> OnInfoClicked;
    rx::Event<VBuyCreature&> OnBuyClicked;

    const SubclassShop& Item() const { return _item; }
    bool WasBought() const { return _wasBought; }
    VColorButton* BuyButton() const { return _button.Get(); }

    // Set-up, as content sets it.
    void SetGrayscale(std::shared_ptr<engine::Material> grayscale);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void ShowSkills(const SubclassCreaturesTemplate* creature);
    void ShowHeld(int count);

    engine::Ref<VColorButton> _button;
    engine::Ref<VCurrencyItem> _currencyPrice;
    engine::Ref<engine::Image> _icon;
    engine::Ref<VLocalizationText> _name;
    engine::Ref<VLocalizationText> _descr;
    engine::Ref<engine::Transform> _skillList;
    engine::Ref<engine::GameObject> _buttonText;
    std::shared_ptr<engine::Material> _grayscale;
    rx::CompositeDisposable _subscribeHandler;
    SubclassShop _item;
    bool _wasBought = false;
};
