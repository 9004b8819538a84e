/*
 * Draws one creature offer and decides what a click on its buy button means. Setup paints the
 * fixed parts from the configuration, then either shows a bought creature without a button, or
 * greys the picture and watches the held amount of the item the price asks for. ShowHeld turns
 * each count into the look of the button, and BuyButtonClickHandle reads that look back to choose
 * between the buy event and the warning.
 */
#include "shop/VBuyCreature.h"

#include <cstdint>

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Text.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/hooks/InterfaceIcons.h"

void VBuyCreature::Setup(const SubclassShop& petItem, bool wasBought) {
    // Stored before the subscription below, because ShowHeld takes the price from _item when a
    // count arrives.
    _item = petItem;
    _wasBought = wasBought;
    const auto& creatures = WorldConfigCacheService::Instance().Creatures();
    const SubclassCreaturesTemplate* creature = nullptr;
    // The reset keeps the pointer null on a miss, whatever the lookup leaves in it; the lines
    // below test only the pointer.
    if (!creatures.TryGetValue(petItem.ItemId, creature)) creature = nullptr;
    if (!creature)
        engine::Debug::LogWarning(CompositeFormat::Format(
            UNKNOWN_CREATURE_WARNING, {static_cast<std::int64_t>(petItem.Id), petItem.ItemId}));
    // A creature the configuration does not know shows its id and no skills.
    if (_name) _name->SetKeyLocalization(creature ? creature->Name : petItem.ItemId);
    if (_descr) {
        _descr->SetKeyLocalization(creature ? creature->Description : std::string());
        // An empty key leaves the last text; a reused tile must not keep it.
        if (!creature)
            if (auto* text = _descr->GetComponent<engine::Text>()) text->SetText("");
    }
    if (_currencyPrice) _currencyPrice->SetupPriceFull(petItem.Spend.Id, petItem.Spend.Count);
    InterfaceIcons::Load(_icon.Get(), ICON_PREFIX + petItem.ItemId);
    ShowSkills(creature);

    // Dropped for bought and unbought offers alike. The old handler would go on comparing the
    // count of the previous offer's item with the new price.
    _subscribeHandler.Clear();
    if (wasBought) {
        if (_icon) _icon->SetMaterial(nullptr);
        if (_button) _button->SetInteractableVisually(true);
    } else {
        if (_icon) _icon->SetMaterial(_grayscale);
        _subscribeHandler.Add(InventoryService::Instance().ObserveItem(
            petItem.Spend.Id,
            engine::WhileAlive(this, [](VBuyCreature& me, int count) { me.ShowHeld(count); })));
    }
    if (_button) _button->gameObject()->SetActive(!wasBought);
}

// An unknown creature passes an empty list instead of returning early, so the update still runs
// for a reused tile. A skill list that is missing or has no children is left untouched.
void VBuyCreature::ShowSkills(const SubclassCreaturesTemplate* creature) {
    if (!_skillList || _skillList->childCount() == 0) return;
    const std::vector<SubclassActiveskills> none;
    const LocalizationService& texts = LocalizationService::Instance();
    CollectionInstantiator<>::Update<UiElementWithHint>(
        *_skillList, creature ? creature->Activeskills : none,
        [&texts](UiElementWithHint* hint, const SubclassActiveskills& skill) {
            InterfaceIcons::Load(hint->GetComponent<engine::Image>(), SKILL_ICON_PREFIX + skill.Id);
            hint->SetHintWithDamageType(texts.GetValue(skill.Name), texts.GetDescriptions(skill.Description),
                                        skill.Type, HintType::Default);
        });
}

// With a price of 80, a count of 20 fills a quarter of the button and leaves the price visible.
// From 80 on the button is full and looks enabled, and its text takes the place of the price. A
// negative count against a real price fills nothing.
void VBuyCreature::ShowHeld(int count) {
    const int price = _item.Spend.Count;
    const bool enough = count >= price;
    if (_button) {
        _button->SetInteractableVisually(enough);
        // A price of nothing is paid in full.
        const float fill = enough || price <= 0 ? 1.0f : static_cast<float>(count < 0 ? 0 : count) / price;
        if (engine::Image* image = _button->ButtonImage()) image->SetFillAmount(fill);
    }
    if (_buttonText) _buttonText->SetActive(enough);
    if (_currencyPrice) _currencyPrice->SetIsVisible(!enough);
}

void VBuyCreature::BuyButtonClickHandle() {
    // The look set by ShowHeld is the only test here, so a tile without a button also ends in the
    // warning.
    if (_button && _button->InteractableVisually())
        OnBuyClicked.Raise(*this);
    else
        OnClickForWarning();
}

void VBuyCreature::InfoButtonClickHandle() {
    OnInfoClicked.Raise(*this);
}

void VBuyCreature::OnClickForWarning() {
    if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(NEED_SOULS_KEY);
}

void VBuyCreature::SetGrayscale(std::shared_ptr<engine::Material> grayscale) {
    _grayscale = std::move(grayscale);
}

void VBuyCreature::OnDestroy() {
    _subscribeHandler.Clear();
}

void VBuyCreature::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_button", _button);
    visitor.Reference("_currencyPrice", _currencyPrice);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_name", _name);
    visitor.Reference("_descr", _descr);
    visitor.Reference("_skillList", _skillList);
    visitor.Reference("_buttonText", _buttonText);
    visitor.Field("_grayscale", _grayscale);
}
