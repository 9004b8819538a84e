#include "town/ChestSceneContent.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "shop/ItemDetailsContent.h"
#include "shop/ShopTilesContent.h"
#include "town/ChestStageModel.h"
#include "ui/hints/HintBox.h"
#include "ui/scene/AnimationEventRelay.h"
#include "ui/scene/StageInterface.h"
#include "ui/windows/SceneUi.h"

namespace {

using engine::GameObject;
using engine::Transform;

// Far below the town, where only the stage camera looks.
const engine::Vector3 STAGE_POSITION(0.0f, -100.0f, 0.0f);

GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

engine::Animation* Opening(GameObject* chest) {
    auto clip = std::make_shared<engine::AnimationClip>("Open", ChestSceneContent::OPENING_SECONDS);
    engine::AnimationEvent end;
    end.time = ChestSceneContent::OPENING_SECONDS;
    end.functionName = "OnAnimationFinished";
    clip->AddEvent(end);
    auto* animation = chest->AddComponent<engine::Animation>();
    animation->AddClip(clip);
    // It starts when the chest's model is in place.
    animation->SetPlayAutomatically(false);
    return animation;
}

}  // namespace

ChestScenePresenter* ChestSceneContent::Build(Transform* canvas, Transform* world) {
    GameObject* root = GameObject::Create(ROOT);
    root->transform()->SetPosition(STAGE_POSITION);
    GameObject* stage = Hidden(GameObject::Create("Stage", root->transform()));
    GameObject* cameraObject = GameObject::Create("Stage Camera", stage->transform());
    cameraObject->AddComponent<engine::Camera>()->SetDepth(1.0f);
    cameraObject->transform()->SetLocalPosition({0.0f, 1.5f, -4.0f});
    GameObject* chest = GameObject::Create("Chest", stage->transform());

    GameObject* ui = SceneUi::Ui(CANVAS, root->transform());
    auto* uiCanvas = ui->AddComponent<engine::Canvas>();
    uiCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    uiCanvas->SetSortingOrder(SORTING_ORDER);
    ui->AddComponent<engine::GraphicRaycaster>();
    GameObject* clickArea = StageInterface::Stretched("Click Area", ui->transform());
    // The area takes taps through its shade, which shows only with the stage.
    GameObject* shade = Hidden(StageInterface::Stretched("Shade", clickArea->transform()));
    shade->AddComponent<engine::Image>();
    auto* presenter = clickArea->AddComponent<ChestScenePresenter>();
    GameObject* label = Hidden(SceneUi::Ui("Tap To Continue", ui->transform()));
    SceneUi::MakeLabel(label->transform())->SetKeyLocalization("tap_to_continue");
    VInside* rewards = ShopTilesContent::Inside(ui->transform());
    rewards->gameObject()->SetActive(false);
    ItemDetailsContent::Build(ui->transform(), ITEM_INFO_DETAILS);
    // The canvas's hint box: without one its reward tiles switch themselves off and no tap
    // opens their details (they carry details, no tooltip).
    SceneUi::Wire(*SceneUi::UiWith<HintBox>("Hint Box", ui->transform()), "_customConvas", uiCanvas);

    ChestScenePresenter::Stage parts;
    parts.ObjectsToHide = {world->gameObject()};
    parts.CanvasesToHide = {StageInterface::GroupOf(canvas->gameObject())};
    parts.ObjectsToShow = {stage, shade};
    parts.TapToContinueLabel = label;
    parts.RewardWindow = rewards;
    presenter->Configure(parts);

    chest->AddComponent<AnimationEventRelay>()->Configure(clickArea, {"OnAnimationFinished"});
    chest->AddComponent<ChestStageModel>()->Configure(presenter, Opening(chest));
    return presenter;
}
