/*
 * Builds the crafting window's object tree in code and wires its controls to the presenter. The
 * presenter is added to the root before the controls, so that their listeners can hold a reference
 * to it, and Configure hands it the title, the scroll and the effect template at the end. No
 * recipes are read here: a single element goes under the list content, and the presenter binds
 * recipes to elements there once the window is enabled.
 */
#include "creatures/CraftContent.h"

#include <string>

#include "creatures/CraftPresenter.h"
#include "creatures/CreaturesUi.h"
#include "creatures/VCraftElement.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The filters after "all": the scroll elements.
constexpr ETags SCROLL_TAGS[] = {ETags::Fire, ETags::Water, ETags::Air, ETags::Earth, ETags::Death};

// One recipe's element: a tap on it says why a locked recipe cannot be made.
void MakeElement(Transform* content) {
    GameObject* object = SceneUi::Ui("Element", content);
    object->AddComponent<engine::Image>();
    Transform* element = object->transform();
    VCraftElement::Parts parts;
    parts.icon = SceneUi::UiWith<engine::Image>("Icon", element);
    parts.name = SceneUi::UiWith<engine::Text>("Name", element);
    parts.description = SceneUi::UiWith<engine::Text>("Description", element);
    parts.mana = SceneUi::UiWith<engine::Text>("Mana", element);
    parts.countBlock = SceneUi::Ui("CountBlock", element);
    parts.count = SceneUi::UiWith<engine::Text>("Count", parts.countBlock->transform());
    GameObject* price = SceneUi::Ui("Price", element);
    parts.price = price->AddComponent<VCurrencyItem>();
    parts.price->Configure(SceneUi::UiWith<engine::Text>("Count", price->transform()),
                           price->AddComponent<engine::Image>());
    parts.lockAndShadow = SceneUi::Ui("Lock", element);
    parts.actionButton = SceneUi::ColorButton("Craft", element);
    parts.filledState = SceneUi::Ui("Filled", element);
    parts.emptyState = SceneUi::Ui("Empty", element);
    // The filled look is left as made and the empty one is hidden, so the two do not show
    // together.
    parts.emptyState->SetActive(false);
    object->AddComponent<VCraftElement>()->Configure(parts);
}

}  // namespace

CraftPresenter* CraftContent::Build(Transform* parent) {
    const SceneUi::Window made = SceneUi::ReusedWindow("Magic Tower", parent, true);
    auto* presenter = made.Root->AddComponent<CraftPresenter>();
    // The listeners below capture this reference instead of the raw pointer and test it before
    // calling, so a control that fires after the presenter is gone does nothing.
    const engine::Ref<CraftPresenter> bound(presenter);
    Transform* window = made.Content;
    VLocalizationText* title = SceneUi::MakeLabel(SceneUi::Ui("Title", window)->transform());

    GameObject* filters = SceneUi::Ui("Filters", window);
    auto* group = filters->AddComponent<engine::ToggleGroup>();
    const auto addFilter = [&](ETags tag) {
        VTagFilterItem* filter = CreaturesUi::TagFilter("Filter", filters->transform(), group, tag);
        const engine::Ref<VTagFilterItem> item(filter);
        filter->Toggle()->onValueChanged().AddPersistentListener([bound, item](bool) {
            if (bound && item) bound->OnClickFilterTagsHandle(item.Get());
        });
        return filter;
    };
    // Checked without a notification, because the presenter has no scroll until Configure runs and
    // fills the list itself in OnEnable.
    addFilter(ETags::All)->Toggle()->SetIsOnWithoutNotify(true);
    for (ETags tag : SCROLL_TAGS) addFilter(tag);

    auto* onlyCraftable = SceneUi::UiWith<engine::Toggle>("Only Craftable", window);
    onlyCraftable->onValueChanged().AddPersistentListener([bound](bool isOn) {
        if (bound) bound->OnFilterToggleValueHandle(isOn);
    });

    auto* scroll = SceneUi::UiWith<engine::ScrollRect>("Scroll", window);
    GameObject* content = SceneUi::Ui("Content", scroll->transform());
    // The presenter reaches the list through the scroll's content; without this line its view
    // update would return before drawing anything.
    scroll->SetContent(content->GetComponent<engine::RectTransform>());
    MakeElement(content->transform());

    SceneUi::MakeButton("Close Button", window)->gameObject()->AddComponent<WindowCloseButton>();
    SceneUi::MakeButton("Help Button", window)->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnClickTutorial();
    });

    presenter->Configure(title, scroll, SceneUi::Ui("Sparkles", made.Templates));
    return presenter;
}
