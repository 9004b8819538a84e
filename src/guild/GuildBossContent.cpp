/*
 * Builds the object trees of the guild window's bosses and upgrade tabs and hands their views the
 * parts they work with. A builder creates the named children, gathers pointers to them in a Parts
 * struct where the view takes one, and passes them to Configure once the tree stands. Both tabs
 * hold a list with a single row made here, the template for the rows shown later. The caller gets
 * the tab's view back and connects it to a controller; no game data is read here.
 */
#include "guild/GuildBossContent.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "guild/VBossElement.h"
#include "guild/VBossTab.h"
#include "guild/VGuildUpgradeTab.h"
#include "guild/VLevelElement.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/hints/UiElementWithHint.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;

engine::Text* Label(const char* name, Transform* parent) {
    return SceneUi::UiWith<engine::Text>(name, parent);
}

// A count with an icon beside it, used for the boss's reset cost and for the upgrade cost. The
// children are made within the Configure call, so the chip is complete when it is returned.
VCurrencyItem* Chip(const char* name, Transform* parent) {
    GameObject* chip = SceneUi::Ui(name, parent);
    auto* item = chip->AddComponent<VCurrencyItem>();
    item->Configure(Label("Count", chip->transform()),
                    SceneUi::UiWith<engine::Image>("Icon", chip->transform()));
    return item;
}

// Makes a new material on each call, so the boss row and the bonus row do not share one.
std::shared_ptr<engine::Material> Grayscale() {
    return std::make_shared<engine::Material>(nullptr);
}

void MakeBossRow(Transform* content) {
    GameObject* object = SceneUi::Ui("Boss", content);
    object->AddComponent<engine::Image>();
    Transform* at = object->transform();
    VBossElement::Parts parts;
    parts.Icon = SceneUi::UiWith<engine::Image>("Icon", at);
    parts.Name = Label("Name", at);
    parts.RewardConteiner = SceneUi::Ui("Rewards", at)->transform();
    // One tile must exist from the start: GuildBossesPresenter::FillRow binds the rewards only
    // when this container has a child, so an empty container would show none.
    SceneUi::FullTile("Tile", parts.RewardConteiner)->gameObject()->AddComponent<UiElementWithHint>();
    parts.Grayscale = Grayscale();
    parts.Lock = SceneUi::UiWith<engine::Image>("Lock", at);
    parts.Complete = SceneUi::Ui("Complete", at);
    parts.Complete->AddComponent<engine::Image>();
    parts.Button = SceneUi::ColorButton("Action Button", at);
    Transform* button = parts.Button->transform();
    // The label and the price are separate children of the button, handed over as objects, so that
    // one can be hidden without the other.
    parts.ButtonText = SceneUi::MakeLabel(button)->gameObject();
    parts.ButtonPrice = SceneUi::Ui("Price", button);
    parts.ResetCost = Chip("Cost", parts.ButtonPrice->transform());
    // The view is added last, when the parts it is given are all in place.
    object->AddComponent<VBossElement>()->Configure(parts);
}

void MakeBonusRow(Transform* content) {
    GameObject* object = SceneUi::Ui("Bonus", content);
    auto* background = object->AddComponent<engine::Image>();
    VLevelElement::Parts parts;
    parts.Name = Label("Name", object->transform());
    parts.Level = Label("Level", object->transform());
    parts.Grayscale = Grayscale();
    // The row's own background is darkened, while the icon and both texts turn grey, so the two
    // effects get separate lists.
    parts.ImageToDarken = {background};
    parts.ImageToGrayscale = {SceneUi::UiWith<engine::Image>("Icon", object->transform())};
    parts.TextToGrayscale = {parts.Name, parts.Level};
    object->AddComponent<VLevelElement>()->Configure(parts);
}

// A slider whose fill sits in a fill area, as the level bar is laid out.
engine::Slider* Bar(const char* name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    auto* slider = object->AddComponent<engine::Slider>();
    GameObject* area = SceneUi::Ui("Fill Area", object->transform());
    // The slider gets the inner "Fill" rectangle, not the area around it: the area sets the bounds
    // within which the fill grows.
    slider->SetFillRect(
        SceneUi::UiWith<engine::Image>("Fill", area->transform())->GetComponent<engine::RectTransform>());
    return slider;
}

}  // namespace

VBossTab* GuildBossContent::BuildBossTab(Transform* window) {
    GameObject* object = SceneUi::Ui("Bosses Tab", window);
    auto* tab = object->AddComponent<VBossTab>();
    engine::Text* timeLeft = Label("Time Left", object->transform());
    Transform* bosses = SceneUi::Ui("Bosses", object->transform())->transform();
    // Made straight after its container, so the template is child 0, the place where the list
    // looks for it.
    MakeBossRow(bosses);
    tab->Configure(bosses, timeLeft);
    return tab;
}

VGuildUpgradeTab* GuildBossContent::BuildUpgradeTab(Transform* window) {
    GameObject* object = SceneUi::Ui("Upgrade Tab", window);
    // Hidden before its content is added; the tab stays so until something activates it.
    object->SetActive(false);
    Transform* at = object->transform();
    VGuildUpgradeTab::Parts parts;
    parts.Icon = SceneUi::UiWith<engine::Image>("Emblem", at);
    parts.Level = Label("Level", at);
    parts.LevelProgress = Bar("Level Progress", at);
    // Made after the level bar because later siblings are drawn over earlier ones; swapping the
    // two lines would put the level bar on top.
    parts.UpgradeProgress = Bar("Upgrade Progress", at);
    parts.UpgradeProgressBackground =
        SceneUi::UiWith<engine::Image>("Background", parts.UpgradeProgress->transform())
            ->GetComponent<engine::RectTransform>();
    parts.LevelProgressText = Label("Level Progress Text", at);
    // Rich text lets markup in the progress text take effect instead of being printed as typed.
    parts.LevelProgressText->SetRichText(true);
    parts.Cost = Chip("Cost", at);
    parts.MinusButton = SceneUi::MakeButton("Minus", at);
    parts.PlusButton = SceneUi::MakeButton("Plus", at);
    parts.UpgradeButton = SceneUi::MakeButton("Upgrade", at);
    GameObject* scroll = SceneUi::Ui("Bonuses", at);
    parts.Scroll = scroll->AddComponent<engine::ScrollRect>();
    GameObject* content = SceneUi::Ui("Content", scroll->transform());
    // The scroll has to be told which rectangle to move; being its child is not enough.
    parts.Scroll->SetContent(content->GetComponent<engine::RectTransform>());
    parts.Content = content->transform();
    MakeBonusRow(parts.Content);
    auto* tab = object->AddComponent<VGuildUpgradeTab>();
    tab->Configure(parts);
    return tab;
}
