#include "shop/PrizeSceneContent.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "ui/scene/AnimationEventRelay.h"
#include "ui/scene/StageInterface.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Far below the town, where only the stage camera looks.
const engine::Vector3 STAGE_POSITION(0.0f, -200.0f, 0.0f);

GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

// Plays whenever the stage comes.
void Reveal(GameObject* stage) {
    auto clip = std::make_shared<engine::AnimationClip>("Reveal", PrizeSceneContent::REVEAL_SECONDS);
    engine::AnimationEvent creature;
    creature.time = PrizeSceneContent::CREATURE_SECONDS;
    creature.functionName = "OnEnablePetsContainer";
    clip->AddEvent(creature);
    stage->AddComponent<engine::Animation>()->AddClip(clip);
}

}  // namespace

PrizeScenePresenter* PrizeSceneContent::Build(Transform* canvas, Transform* world) {
    GameObject* root = GameObject::Create(ROOT);
    root->transform()->SetPosition(STAGE_POSITION);
    GameObject* stage = Hidden(GameObject::Create("Stage", root->transform()));
    GameObject* cameraObject = GameObject::Create("Stage Camera", stage->transform());
    cameraObject->AddComponent<engine::Camera>()->SetDepth(1.0f);
    cameraObject->transform()->SetLocalPosition({0.0f, 0.5f, -3.0f});
    GameObject* pets = Hidden(GameObject::Create(PETS_CONTAINER, root->transform()));
    pets->SetLayer(STAGE_LAYER);

    GameObject* ui = SceneUi::Ui(CANVAS, root->transform());
    auto* uiCanvas = ui->AddComponent<engine::Canvas>();
    uiCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    uiCanvas->SetSortingOrder(SORTING_ORDER);
    ui->AddComponent<engine::GraphicRaycaster>();
    GameObject* clickArea = StageInterface::Stretched("Click Area", ui->transform());
    // The area takes taps through its shade, which shows only with the stage.
    GameObject* shade = Hidden(StageInterface::Stretched("Shade", clickArea->transform()));
    shade->AddComponent<engine::Image>();
    auto* presenter = clickArea->AddComponent<PrizeScenePresenter>();
    GameObject* label = Hidden(SceneUi::Ui("Tap To Continue", ui->transform()));
    SceneUi::MakeLabel(label->transform())->SetKeyLocalization("tap_to_continue");

    PrizeScenePresenter::Stage parts;
    parts.ObjectsToHide = {world->gameObject()};
    parts.CanvasesToHide = {StageInterface::GroupOf(canvas->gameObject())};
    parts.ObjectsToShow = {stage, shade};
    parts.PetsContainer = pets;
    parts.TapToContinueLabel = label;
    presenter->Configure(parts);

    Reveal(stage);
    stage->AddComponent<AnimationEventRelay>()->Configure(clickArea, {"OnEnablePetsContainer"});
    return presenter;
}
