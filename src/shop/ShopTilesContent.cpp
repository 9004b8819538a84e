/*
 * Builds the shop's tiles and its creature window in code. Each builder makes a named root under
 * the given parent, adds the view component, creates the child objects and hands them to the
 * view's fields with SceneUi::Wire. The fields are given as text, so renaming one in a view means
 * changing its name here as well. Clicks go through TileButton, which looks for the view from the
 * button upwards when it wakes, so a button must stay on or below the object that holds its view.
 */
#include "shop/ShopTilesContent.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/items/ListItemCount.h"
#include "ui/items/ListItemPresenter.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

// An item icon with its count.
VCurrencyItem* Chip(const std::string& name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    auto* chip = object->AddComponent<VCurrencyItem>();
    chip->Configure(SceneUi::UiWith<engine::Text>("Count", object->transform()),
                    SceneUi::UiWith<engine::Image>("Icon", object->transform()));
    return chip;
}

// The price or buy button every tile kind has, found by its name.
VColorButton* PriceButton(Transform* parent) {
    // The colour looks act on the image of the button's own object. The button's click is left
    // unbound here: each builder adds its own handler with OnClick.
    engine::Button* button = SceneUi::MakeButton(ShopTilesContent::PRICE_BUTTON, parent);
    auto* looks = button->gameObject()->AddComponent<VColorButton>();
    looks->Configure(button, button->GetComponent<engine::Image>(), nullptr, {});
    return looks;
}

// Binds its button to the tile view above it when it wakes, so each copy the list makes of a
// template presses its own tile (a listener added to the template's button would stay with
// the template: copies carry no listeners).
template <class View>
class TileButton : public engine::MonoBehaviour {
public:
    using Handle = void (View::*)();
    // A button already awake (made under an active parent) binds at once.
    void SetHandle(Handle handle) {
        // Stored before Bind is tried, since Bind does nothing without a handle. Under an active
        // parent Awake has already run with a null handle and bound nothing, so the call below
        // does the work; otherwise Awake does it later.
        _handle = handle;
        if (_awake) Bind();
    }
    void Visit(engine::Visitor& visitor) override {
        MonoBehaviour::Visit(visitor);
        // Only the handle is passed to the visitor. _awake and _bound describe this one
        // component's listener: a copy that took over _bound as true would never add a listener of
        // its own.
        visitor.Field("_handle", _handle);
    }

protected:
    void Awake() override {
        // Set before Bind and even when Bind finds no handle yet, because SetHandle relies on it
        // to know that no later Awake will bind.
        _awake = true;
        Bind();
    }

private:
    void Bind() {
        auto* button = GetComponent<engine::Button>();
        // Keeps it to one listener per button, however often SetHandle is called. The first handle
        // bound is the one that stays: a later SetHandle changes the field but not the listener
        // already added.
        if (_bound || !button || !_handle) return;
        _bound = true;
        // The view is found at bind time, when the tile already stands in its final hierarchy, and
        // held by a reference that is tested on each click, so a click after the view is gone does
        // nothing. The handle is captured by value, apart from the field.
        const engine::Ref<View> view(GetComponentInParent<View>(true));
        const Handle handle = _handle;
        button->onClick().AddListener(engine::WhileAlive(this, [view, handle](TileButton&) {
            if (view) (view.Get()->*handle)();
        }));
    }

    Handle _handle = nullptr;
    bool _awake = false;
    bool _bound = false;
};

// The view pointer only helps to pick the View type and is not kept. The target is the View that
// TileButton finds above the button, which in a copied tile is the copy's own.
template <class View>
void OnClick(engine::Button* button, View*, void (View::*handle)()) {
    button->gameObject()->AddComponent<TileButton<View>>()->SetHandle(handle);
}

std::shared_ptr<engine::Material> Grayscale() {
    // Each call makes a new material, so the chest and creature templates do not share one.
    return std::make_shared<engine::Material>(nullptr);
}

}  // namespace

VBuyChest* ShopTilesContent::BuyChest(Transform* parent) {
    GameObject* root = SceneUi::Ui("BuyChest", parent);
    auto* background = root->AddComponent<engine::Image>();
    background->SetSprite(engine::Sprite::Create("shop_chest_background", {256.0f, 256.0f}));
    // A second button on the root makes the whole tile clickable. It runs ClickHandle, while the
    // price button inside runs BuyButtonClickHandle.
    auto* tap = root->AddComponent<engine::Button>();
    auto* view = root->AddComponent<VBuyChest>();
    Transform* tile = root->transform();
    SceneUi::Wire(*view, "_background", background);
    SceneUi::Wire(*view, "_icon", SceneUi::UiWith<engine::Image>("Icon", tile));
    SceneUi::Wire(*view, "_name", SceneUi::MakeLabel(tile, "Name"));
    GameObject* left = SceneUi::Ui("LeftDescr", tile);
    SceneUi::Wire(*view, "_leftDescr", SceneUi::UiWith<engine::Text>("Text", left->transform()));
    SceneUi::Wire(*view, "_free", SceneUi::Ui("Free", tile));
    SceneUi::Wire(*view, "_lock", SceneUi::UiWith<engine::Image>("Lock", tile));
    SceneUi::Wire(*view, "_notice", SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", tile)));
    // The extra container is part of the path by which the price button is found, so the button
    // can't be moved straight under the tile.
    VColorButton* button = PriceButton(SceneUi::Ui("BuyButtonContainer", tile)->transform());
    SceneUi::Wire(*view, "_button", button);
    // The view gets the label's object here, not its text component, unlike _name above.
    SceneUi::Wire(*view, "_buttonText", SceneUi::MakeLabel(button->transform(), "ButtonText")->gameObject());
    SceneUi::Wire(*view, "_currencyPrice", Chip("Price", button->transform()));
    view->SetLooks(engine::Sprite::Create("shop_chest_empty", {256.0f, 256.0f}), Grayscale());
    OnClick(button->Button(), view, &VBuyChest::BuyButtonClickHandle);
    // This button and the view share the root object, so the search for the view has to begin at
    // the button's own object, not at its parent.
    OnClick(tap, view, &VBuyChest::ClickHandle);
    return view;
}

VBuyCreature* ShopTilesContent::BuyCreature(Transform* parent) {
    GameObject* root = SceneUi::Ui("BuyCreature", parent);
    root->AddComponent<engine::Image>();
    auto* view = root->AddComponent<VBuyCreature>();
    Transform* tile = root->transform();
    SceneUi::Wire(*view, "_icon", SceneUi::UiWith<engine::Image>("Icon", tile));
    SceneUi::Wire(*view, "_name", SceneUi::MakeLabel(tile, "Name"));
    SceneUi::Wire(*view, "_descr", SceneUi::MakeLabel(tile, "Descr"));
    Transform* skills = SceneUi::Ui("Skills", tile)->transform();
    // A single entry with an image and a hint. The view is wired to the container and not to this
    // object, so it can reach the entry only as a child of "Skills".
    GameObject* skill = SceneUi::Ui("Skill", skills);
    skill->AddComponent<engine::Image>();
    skill->AddComponent<UiElementWithHint>();
    SceneUi::Wire(*view, "_skillList", skills);
    OnClick(SceneUi::MakeButton("InfoButton", tile), view, &VBuyCreature::InfoButtonClickHandle);
    VColorButton* button = PriceButton(SceneUi::Ui("BuyButtonContainer", tile)->transform());
    SceneUi::Wire(*view, "_button", button);
    SceneUi::Wire(*view, "_buttonText", SceneUi::MakeLabel(button->transform(), "ButtonText")->gameObject());
    SceneUi::Wire(*view, "_currencyPrice", Chip("Price", button->transform()));
    view->SetGrayscale(Grayscale());
    OnClick(button->Button(), view, &VBuyCreature::BuyButtonClickHandle);
    return view;
}

VBuyCrystalPack* ShopTilesContent::BuyCrystalPack(Transform* parent) {
    GameObject* root = SceneUi::Ui("BuyCrystalPack", parent);
    root->AddComponent<engine::Image>();
    auto* view = root->AddComponent<VBuyCrystalPack>();
    Transform* tile = root->transform();
    SceneUi::Wire(*view, "_icon", SceneUi::UiWith<engine::Image>("Icon", tile));
    SceneUi::Wire(*view, "_name", SceneUi::MakeLabel(tile, "Name"));
    SceneUi::Wire(*view, "_currencyItem", Chip("Reward", tile));
    // The button hangs directly under the tile, without the "BuyButtonContainer" of the chest and
    // creature tiles, so its path is shorter.
    VColorButton* button = PriceButton(tile);
    SceneUi::Wire(*view, "_button", button);
    // A plain text, where the chest and creature tiles wire an icon with a count under the same
    // field name. The field types differ between the views, so these lines can't be copied from
    // one builder to another.
    SceneUi::Wire(*view, "_currencyPrice", SceneUi::UiWith<engine::Text>("Price", button->transform()));
    OnClick(button->Button(), view, &VBuyCrystalPack::BuyButtonClickHandle);
    return view;
}

VBuySubscribe* ShopTilesContent::BuySubscribe(Transform* parent) {
    GameObject* root = SceneUi::Ui("BuySubscribe", parent);
    root->AddComponent<engine::Image>();
    auto* view = root->AddComponent<VBuySubscribe>();
    Transform* tile = root->transform();
    SceneUi::Wire(*view, "_name", SceneUi::MakeLabel(tile, "Name"));
    SceneUi::Wire(*view, "_dayDuration", SceneUi::UiWith<engine::Text>("Days", tile));
    SceneUi::Wire(*view, "_currencyItem", Chip("Reward", tile));
    VColorButton* button = PriceButton(tile);
    SceneUi::Wire(*view, "_button", button);
    // As with the crystal pack, the price is a text under the button, while the reward above it is
    // an icon with a count.
    SceneUi::Wire(*view, "_currencyPrice", SceneUi::UiWith<engine::Text>("Price", button->transform()));
    OnClick(button->Button(), view, &VBuySubscribe::BuyButtonClickHandle);
    return view;
}

VWatchAdsForReward* ShopTilesContent::WatchAdsForReward(Transform* parent) {
    GameObject* root = SceneUi::Ui("WatchAdsForReward", parent);
    root->AddComponent<engine::Image>();
    auto* view = root->AddComponent<VWatchAdsForReward>();
    Transform* tile = root->transform();
    SceneUi::Wire(*view, "_name", SceneUi::MakeLabel(tile, "Name"));
    SceneUi::Wire(*view, "_currencyItem", Chip("Reward", tile));
    // The tile follows its watch button itself, once it starts.
    engine::Button* button = SceneUi::MakeButton(PRICE_BUTTON, tile);
    // The field takes the plain button. No VColorButton and no TileButton is added, so a click
    // handler bound here as well would run beside the tile's own.
    SceneUi::Wire(*view, "_watchButton", button);
    SceneUi::Wire(*view, "_currencyPrice", SceneUi::UiWith<engine::Text>("Price", button->transform()));
    return view;
}

VInside* ShopTilesContent::Inside(Transform* parent) {
    GameObject* root = SceneUi::Ui("Inside", parent);
    auto* view = root->AddComponent<VInside>();
    Transform* grid = SceneUi::Ui("RewardGrid", root->transform())->transform();
    // One complete reward entry, with its icon, border and count set on ListItemCount before the
    // presenter and the hint are added. The view is wired to the grid, so the entry is reached as
    // the grid's child.
    GameObject* entry = SceneUi::Ui("Reward", grid);
    auto* counted = entry->AddComponent<ListItemCount>();
    counted->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", entry->transform()));
    counted->SetBorderImage(SceneUi::UiWith<engine::Image>("Border", entry->transform()));
    counted->SetCountText(SceneUi::UiWith<engine::Text>("Count", entry->transform()));
    entry->AddComponent<ListItemPresenter>();
    entry->AddComponent<UiElementWithHint>();
    SceneUi::Wire(*view, "_rewardGrid", grid);
    return view;
}

VPetInfoWindow* ShopTilesContent::PetInfoWindow(Transform* parent) {
    GameObject* root = SceneUi::Ui("PetInfoWindow", parent);
    // Every part wakes with its references set; the window animation shows it.
    root->SetActive(false);
    auto* animation = root->AddComponent<VWindowAnimation>();
    animation->IsDestroyed = false;
    auto* view = root->AddComponent<VPetInfoWindow>();
    Transform* window = SceneUi::Ui("Window", root->transform())->transform();
    SceneUi::Wire(*view, "_animation", animation);
    SceneUi::Wire(*view, "_infoPanel", SceneUi::Ui("InfoPanel", window));
    SceneUi::Wire(*view, "_effect", SceneUi::Ui("Effect", window));
    // The root is inactive, so SetHandle only stores the handle; the listener is added when the
    // window first becomes active and the button wakes. No field of the view refers to this
    // button.
    OnClick(PriceButton(window)->Button(), view, &VPetInfoWindow::BuyClickedHandle);
    SceneUi::MakeButton("Close Button", window)->gameObject()->AddComponent<WindowCloseButton>();
    return view;
}
