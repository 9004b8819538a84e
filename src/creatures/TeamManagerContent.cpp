/*
 * Assembles the team window in code, from the root down, and wires the parts to each other through
 * their Configure calls and setters. The camera is made first because each slot preview takes it
 * as a template, and the scroll, slots and buttons exist before the view that receives them. The
 * view sits on the content object, while the manager and the tutorial sit on the root above it.
 * The root is still inactive when its manager is returned.
 */
#include "creatures/TeamManagerContent.h"

#include <string>

#include "creatures/CTeamManager.h"
#include "creatures/CreaturePreview.h"
#include "creatures/CreaturesUi.h"
#include "creatures/TeamManagerTutorial.h"
#include "creatures/VPreviewSelectedPet.h"
#include "creatures/VTeamManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/scene/CameraOrbit.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Builds one slot named after its index, with the press area on the slot object itself and the
// picture as a child. The two Configure calls are nested: the preview gets its loading mark and
// camera first, then the slot view gets the finished preview, label and button.
void MakeSlotPreview(int index, Transform* container, engine::Camera* cameraTemplate) {
    GameObject* object = SceneUi::Ui(std::to_string(index), container);
    object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    auto* label = SceneUi::UiWith<engine::Text>("Label", object->transform());

    GameObject* picture = SceneUi::Ui("Preview", object->transform());
    picture->GetComponent<engine::RectTransform>()->SetSizeDelta({300.0f, 400.0f});
    picture->AddComponent<engine::RawImage>();
    auto* preview = picture->AddComponent<CreaturePreview>();
    CreaturePreview::Parts previewParts;
    // The loading mark is a child of the slot, not of the picture, and starts hidden.
    previewParts.Loading = SceneUi::Ui("Loading", object->transform());
    previewParts.Loading->SetActive(false);
    // All the slots are given the same camera object, so a change to it applies to each of them.
    previewParts.PetRenderCameraTemplate = cameraTemplate;
    preview->Configure(previewParts);

    VPreviewSelectedPet::Parts parts;
    parts.SlotName = label;
    parts.PetPreview = preview;
    parts.Button = button;
    object->AddComponent<VPreviewSelectedPet>()->Configure(parts);
}

}  // namespace

CTeamManager* TeamManagerContent::Build(Transform* parent) {
    GameObject* root = SceneUi::Ui("Team Manager", parent);
    // Made inactive first, so that every part wakes in a copy with its references set.
    root->SetActive(false);
    auto* animation = root->AddComponent<VWindowAnimation>();

    GameObject* cameraObject = GameObject::Create("Preview Camera", root->transform());
    cameraObject->SetLayer(PREVIEW_LAYER);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraOrbit>();
    // This camera serves only as a template, so it is kept inactive itself.
    cameraObject->SetActive(false);
    // The ignore list holds names, not objects. Reading the name from the object keeps the entry
    // right if the camera is renamed above.
    animation->IgnoreList().push_back(cameraObject->name());

    GameObject* content = SceneUi::Ui("Content", root->transform());
    auto* scroll = SceneUi::UiWith<engine::ScrollRect>("Team Scroll", content->transform());
    auto* list = SceneUi::Ui("Creatures", scroll->transform())->GetComponent<engine::RectTransform>();
    scroll->SetContent(list);
    CreaturesUi::CreatureCell(list);

    Transform* slots = SceneUi::Ui("Selected Team", content->transform())->transform();
    // The index becomes the slot's object name, so the loop yields "0", "1" and "2" in child
    // order.
    for (int i = 0; i < SLOT_PREVIEWS; ++i) MakeSlotPreview(i, slots, camera);

    VColorButton* saveButton = SceneUi::ColorButton("In Battle Button", content->transform());

    VTeamManager::Parts parts;
    parts.TeamScroll = scroll;
    parts.SelectedTeamContainer = slots;
    parts.InBattleButton = saveButton;
    parts.CancelButton = SceneUi::MakeButton("Cancel Button", content->transform());
    parts.HelpButton = SceneUi::MakeButton("Help Button", content->transform());
    auto* view = content->AddComponent<VTeamManager>();
    // The view gets its parts before the manager is handed the view.
    view->Configure(parts);

    auto* manager = root->AddComponent<CTeamManager>();
    manager->SetView(view);
    // Needs no wiring here: it looks for the view among the root's children when it starts.
    root->AddComponent<TeamManagerTutorial>();
    return manager;
}
