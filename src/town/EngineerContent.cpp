/*
 * Builds the workshop window's object tree in code and hands its parts to the view and the
 * controller. Build makes the window frame first, then fills it from top to bottom, with
 * MakeBonuses and MakeTile supplying one template line and one template tile for the lists. The
 * view is configured only once the parts it takes exist; the controller is added to the same root
 * object last and returned.
 */
#include "town/EngineerContent.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "town/CEngineer.h"
#include "town/VBonusElement.h"
#include "town/VBuildingElement.h"
#include "town/VEngineer.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The new toggle joins the caller's group and is also handed to the tile, so both refer to the
// same component on the tile's own object.
void MakeTile(Transform* list, engine::ToggleGroup* group) {
    GameObject* object = SceneUi::Ui("Tile", list);
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetGroup(group);
    auto* tile = object->AddComponent<VBuildingElement>();
    tile->SetToggle(toggle);
    tile->Configure(SceneUi::UiWith<engine::Image>("Icon", object->transform()),
                    SceneUi::UiWith<engine::Text>("Level", object->transform()),
                    SceneUi::MakeNoticeBadge(SceneUi::Ui("Notice", object->transform())));
}

// A heading, then the container of bonus lines with its one line template.
Transform* MakeBonuses(const char* heading, const char* name, Transform* parent) {
    // The heading is a sibling of the container, not a child, so the container holds nothing but
    // bonus lines.
    SceneUi::UiWith<engine::Text>(heading, parent);
    Transform* container = SceneUi::Ui(name, parent)->transform();
    GameObject* line = SceneUi::Ui("Bonus", container);
    // Only the value text sits inside this nested object; name, level and the news mark hang
    // directly on the line.
    Transform* amount = SceneUi::Ui("Amount", line->transform())->transform();
    // Shown only on the current lines of a building with news.
    GameObject* news = SceneUi::Ui("New", line->transform());
    news->SetActive(false);
    line->AddComponent<VBonusElement>()->Configure(SceneUi::UiWith<engine::Text>("Value", amount),
                                                   SceneUi::UiWith<engine::Text>("Name", line->transform()),
                                                   SceneUi::UiWith<engine::Text>("Level", line->transform()),
                                                   news);
    // The caller gets the container, not the line: the template is reached as its child.
    return container;
}

}  // namespace

CEngineer* EngineerContent::Build(Transform* parent) {
    const SceneUi::Window made = SceneUi::ReusedWindow("Engineer", parent, true);
    auto* view = made.Root->AddComponent<VEngineer>();
    // The help button's listener captures this reference by value and tests it at each click, so a
    // click does nothing once the reference is empty.
    const engine::Ref<VEngineer> bound(view);
    Transform* window = made.Content;
    VLocalizationText* title = SceneUi::MakeLabel(SceneUi::Ui("Title", window)->transform());
    auto* icon = SceneUi::UiWith<engine::Image>("Building Icon", window);
    auto* name = SceneUi::UiWith<engine::Text>("Building Name", window);
    Transform* current =
        MakeBonuses("Current Heading", "Current Bonuses", SceneUi::Ui("Current", window)->transform());
    Transform* coming =
        MakeBonuses("Coming Heading", "Coming Bonuses", SceneUi::Ui("Coming", window)->transform());
    auto* reason = SceneUi::UiWith<engine::Text>("Disable Info", window);
    // The price object carries the currency item and its image itself; only the count text is a
    // child.
    GameObject* price = SceneUi::Ui("Price", window);
    auto* currency = price->AddComponent<VCurrencyItem>();
    currency->Configure(SceneUi::UiWith<engine::Text>("Count", price->transform()),
                        price->AddComponent<engine::Image>());
    VColorButton* upgrade = SceneUi::ColorButton("Upgrade Button", window);
    // Closing comes from a component on the button, so no listener is added here, unlike the help
    // button below.
    SceneUi::MakeButton("Close Button", window)->gameObject()->AddComponent<WindowCloseButton>();
    SceneUi::MakeButton("Help Button", window)->onClick().AddPersistentListener([bound] {
        if (bound) bound->OnClickTuttorial();
    });

    // The list hangs on the window's root, beside the content object and not inside it. Its name
    // comes from the controller's constant, so both sides share one spelling.
    GameObject* bottom = SceneUi::Ui(CEngineer::BOTTOM_LIST, made.Root->transform());
    GameObject* content = SceneUi::Ui("Content", bottom->transform());
    // The toggle group sits on the tiles' container itself, which is also the transform given to
    // the view below.
    MakeTile(content->transform(), content->AddComponent<engine::ToggleGroup>());

    view->Configure(content->transform(), title, current, coming, icon, name, reason, currency, upgrade);

    // The effect is created under the templates, apart from the window's content. The controller
    // receives it by a field name given as text, which the compiler does not check against the
    // class, so renaming the field means changing this string too.
    GameObject* effect = GameObject::Create("Upgrade Effect", made.Templates);
    effect->AddComponent<engine::ParticleSystem>();
    auto* controller = made.Root->AddComponent<CEngineer>();
    SceneUi::Wire(*controller, "_upgradeEffect", effect);
    return controller;
}
