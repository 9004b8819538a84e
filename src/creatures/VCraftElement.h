#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"
#include "net/api/SubclassSpend.h"
#include "rx/Event.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/widgets/VColorButton.h"

// One scroll recipe of the scroll crafting window: the scroll's icon, name, description,
// mana cost and held count, its price and the craft button. A recipe the town does not
// allow yet shows a lock instead of the button and the count.
class VCraftElement : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* REQUIREMENT_KEY = "craft_scroll_requirement";

    void Icon(const std::string& iconName);
    void Name(const std::string& text);
    void Description(const std::string& text);
    void Mana(int mana);
    // Compact ("1K").
    void Count(int count);
    void Price(const SubclassSpend& spend);

    bool IsAvailable() const { return _isAvailable; }
    void SetIsAvailable(bool value);
    // Whether the empty-state object is active.
    bool IsEmpty() const;
    void SetIsEmpty(bool value);
    VColorButton* ActionButton() const { return _actionButton.Get(); }
    engine::TextBase* CountText() const { return _count.Get(); }
    engine::TextBase* ManaText() const { return _mana.Get(); }
    engine::TextBase* NameText() const { return _name.Get(); }
    VCurrencyItem* PriceItem() const { return _price.Get(); }

    // Raised by BuyButtonClickHandle on a filled element.
    const rx::Event<>& OnClickBuy() const { return _onClickBuy; }
    void BuyButtonClickHandle();
    // A tap on the element itself: a locked recipe says why.
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnElementClick();

    struct Parts {
        engine::Image* icon = nullptr;
        engine::TextBase* name = nullptr;
        engine::TextBase* description = nullptr;
        engine::TextBase* mana = nullptr;
        engine::TextBase* count = nullptr;
        engine::GameObject* countBlock = nullptr;
        VCurrencyItem* price = nullptr;
        engine::GameObject* lockAndShadow = nullptr;
        VColorButton* actionButton = nullptr;
        engine::GameObject* emptyState = nullptr;
        engine::GameObject* filledState = nullptr;
    };
    void Configure(const Parts& parts);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::TextBase> _name;
    engine::Ref<engine::TextBase> _description;
    engine::Ref<engine::TextBase> _mana;
    engine::Ref<engine::TextBase> _count;
    engine::Ref<engine::GameObject> _countBlock;
    engine::Ref<VCurrencyItem> _price;
    engine::Ref<engine::GameObject> _lockAndShadow;
    engine::Ref<VColorButton> _actionButton;
    engine::Ref<engine::GameObject> _emptyState;
    engine::Ref<engine::GameObject> _filledState;
    bool _isAvailable = false;
    rx::Event<> _onClickBuy;
};
