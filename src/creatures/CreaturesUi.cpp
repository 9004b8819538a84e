#include "creatures/CreaturesUi.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/items/ListItemFull.h"
#include "ui/scene/CameraOrbit.h"
#include "ui/scene/PreviewPetPlace.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;

constexpr const char* TEMPLATES = "Templates";

}  // namespace

CreaturesUi::Window CreaturesUi::ReusedWindow(const std::string& name, Transform* parent,
                                              bool withTemplates) {
    Window window;
    window.Root = SceneUi::Ui(name, parent);
    window.Root->SetActive(false);
    auto* animation = window.Root->AddComponent<VWindowAnimation>();
    animation->IsDestroyed = false;
    SceneUi::UiWith<engine::Image>("Background", window.Root->transform());
    window.Content = SceneUi::Ui("Window", window.Root->transform())->transform();
    if (withTemplates) {
        animation->IgnoreList().push_back(TEMPLATES);
        GameObject* templates = SceneUi::Ui(TEMPLATES, window.Root->transform());
        templates->SetActive(false);
        window.Templates = templates->transform();
    }
    return window;
}

ListItem* CreaturesUi::IconTile(GameObject* object) {
    auto* tile = object->GetComponent<ListItem>();
    if (!tile) tile = object->AddComponent<ListItem>();
    tile->SetIconImage(SceneUi::UiWith<engine::Image>("Icon", object->transform()));
    tile->SetBorderImage(SceneUi::UiWith<engine::Image>("Border", object->transform()));
    return tile;
}

ListItemPresenter* CreaturesUi::FullTile(const std::string& name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    auto* full = object->AddComponent<ListItemFull>();
    IconTile(object);
    full->SetCountText(SceneUi::UiWith<engine::Text>("Count", object->transform()));
    full->SetNameText(SceneUi::UiWith<engine::Text>("Name", object->transform()));
    full->SetInfoText(SceneUi::UiWith<engine::Text>("Info", object->transform()));
    return object->AddComponent<ListItemPresenter>();
}

VColorButton* CreaturesUi::ColorButton(const std::string& name, Transform* parent) {
    engine::Button* button = SceneUi::MakeButton(name, parent);
    auto* looks = button->gameObject()->AddComponent<VColorButton>();
    looks->Configure(button, button->GetComponent<engine::Image>(), nullptr, {});
    return looks;
}

CreatureListItemToggle* CreaturesUi::CreatureCell(Transform* list) {
    GameObject* object = SceneUi::Ui("Creature", list);
    ListItem* tile = IconTile(object);
    auto* toggle = object->AddComponent<engine::Toggle>();
    object->AddComponent<ListItemToggle>()->SetToggle(toggle);
    object->AddComponent<engine::LayoutElement>();
    GameObject* content = SceneUi::Ui("Content", object->transform());
    GameObject* stars = SceneUi::Ui("Stars", content->transform());
    SceneUi::UiWith<engine::Image>("Star", stars->transform());
    auto* cell = object->AddComponent<CreatureListItemToggle>();
    CreatureListItem::Parts parts;
    parts.EvolutionLevelStarsContainer = stars->transform();
    parts.ItemSlot = tile;
    parts.Level = SceneUi::UiWith<engine::Text>("Level", object->transform());
    parts.BorderBoss = engine::Sprite::Create("border_boss", {64.0f, 64.0f});
    cell->Configure(parts);
    return cell;
}

VTagFilterItem* CreaturesUi::TagFilter(const std::string& name, Transform* parent, engine::ToggleGroup* group,
                                       ETags tag) {
    GameObject* object = SceneUi::Ui(name, parent);
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    if (group) toggle->SetGroup(group);
    auto* filter = object->AddComponent<VTagFilterItem>();
    filter->Configure(toggle, SceneUi::UiWith<engine::Image>("Icon", object->transform()), tag);
    return filter;
}

CreaturePreview* CreaturesUi::Preview(Transform* parent) {
    GameObject* picture = SceneUi::Ui("Preview", parent);
    picture->GetComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 300.0f});
    picture->AddComponent<engine::RawImage>();
    // Configured before it wakes, as scene content is; its copies are made active.
    picture->SetActive(false);
    CreaturePreview::Parts parts;
    parts.Loading = SceneUi::Ui("Loading", picture->transform());
    parts.Loading->SetActive(false);
    GameObject* templates = GameObject::Create("Templates", picture->transform());
    templates->SetActive(false);

    GameObject* cameraObject = GameObject::Create("Render Camera", templates->transform());
    cameraObject->SetLayer(PREVIEW_LAYER);
    parts.PetRenderCameraTemplate = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraOrbit>();
    GameObject* aura = GameObject::Create("Aura", templates->transform());
    GameObject* place = GameObject::Create("Place", aura->transform());
    aura->AddComponent<PreviewPetPlace>()->Configure(place->transform(), true);
    parts.PetPlaceAura = aura;
    parts.EvolutionLevelupFxTemplate = GameObject::Create("Evolution Fx", templates->transform());
    parts.GradeLevelupFxTemplate = GameObject::Create("Grade Fx", templates->transform());

    auto* preview = picture->AddComponent<CreaturePreview>();
    preview->Configure(parts);
    picture->SetActive(true);
    return preview;
}
