/*
 * Builds three interface pieces in code instead of loading them from a scene: a creature cell, a
 * tag filter and a creature preview. Each function creates the objects under the given parent,
 * adds the components, connects them through Configure and returns the main component.
 */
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
#include "ui/scene/CameraOrbit.h"
#include "ui/scene/PreviewPetPlace.h"
#include "ui/widgets/ListItemToggle.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;

}  // namespace

// The tile, the toggle and the cell sit on one object. CreatureListItemToggle::ItemToggle()
// depends on this, as it searches its own object for the ListItemToggle added here.
CreatureListItemToggle* CreaturesUi::CreatureCell(Transform* list) {
    GameObject* object = SceneUi::Ui("Creature", list);
    ListItem* tile = SceneUi::IconTile(object);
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
    // Without a group the toggle is left independent of the other filters.
    if (group) toggle->SetGroup(group);
    auto* filter = object->AddComponent<VTagFilterItem>();
    filter->Configure(toggle, SceneUi::UiWith<engine::Image>("Icon", object->transform()), tag);
    return filter;
}

CreaturePreview* CreaturesUi::Preview(Transform* parent) {
    GameObject* picture = SceneUi::Ui("Preview", parent);
    // A picture of 400 by 300 gets a texture of 640 by 480 from RenderTextureHeight.
    picture->GetComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 300.0f});
    picture->AddComponent<engine::RawImage>();
    // Configured before it wakes, as scene content is; its copies are made active.
    picture->SetActive(false);
    CreaturePreview::Parts parts;
    parts.Loading = SceneUi::Ui("Loading", picture->transform());
    parts.Loading->SetActive(false);
    GameObject* templates = GameObject::Create("Templates", picture->transform());
    // Only the holder is switched off, not the templates in it. They stay idle here, while a copy
    // placed under an active parent is active at once.
    templates->SetActive(false);

    GameObject* cameraObject = GameObject::Create("Render Camera", templates->transform());
    // Awake passes the layer of the camera's copy to the whole stage, so setting it on this
    // template is enough.
    cameraObject->SetLayer(PREVIEW_LAYER);
    parts.PetRenderCameraTemplate = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraOrbit>();
    GameObject* aura = GameObject::Create("Aura", templates->transform());
    GameObject* place = GameObject::Create("Place", aura->transform());
    // The aura must carry this component with a model place, or Awake creates neither of the
    // level-up effects.
    aura->AddComponent<PreviewPetPlace>()->Configure(place->transform(), true);
    parts.PetPlaceAura = aura;
    parts.EvolutionLevelupFxTemplate = GameObject::Create("Evolution Fx", templates->transform());
    parts.GradeLevelupFxTemplate = GameObject::Create("Grade Fx", templates->transform());

    auto* preview = picture->AddComponent<CreaturePreview>();
    // The look position is not set here, so the default of Parts applies, 0.33 above the stage's
    // origin.
    preview->Configure(parts);
    // Awake may run from here on, and it reads the templates, so Configure has to be finished by
    // now.
    picture->SetActive(true);
    return preview;
}
