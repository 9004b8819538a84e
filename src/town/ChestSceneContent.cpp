/*
 * Builds the chest stage's objects in code and wires them to each other. Build takes the common
 * layout from StageInterface, adds the chest, the reward grid, the details popup and the hint box
 * to it, then hands the presenter the objects it switches. The end of the opening goes from the
 * clip's event through the relay on the chest to the presenter on the click area, while a failed
 * model load reaches the presenter straight from ChestStageModel.
 */
#include "town/ChestSceneContent.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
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

// The clip carries one event at its very end, 2.5 seconds in. Its function name has to match the
// one relayed in Build and the message the presenter registers, or the presenter would not learn
// that the opening ended.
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
    const StageInterface::Layout layout =
        StageInterface::MakeLayout(ROOT, CANVAS, STAGE_POSITION, {0.0f, 1.5f, -4.0f}, SORTING_ORDER);
    GameObject* stage = layout.Stage;
    GameObject* chest = GameObject::Create("Chest", stage->transform());
    GameObject* ui = layout.Ui;
    GameObject* clickArea = layout.ClickArea;
    auto* presenter = clickArea->AddComponent<ChestScenePresenter>();
    VInside* rewards = ShopTilesContent::Inside(ui->transform());
    rewards->gameObject()->SetActive(false);
    // Root, canvas and this name together must spell ChestScenePresenter::ITEM_INFO_DETAILS_PATH,
    // which a tap looks up before it closes the stage.
    ItemDetailsContent::Build(ui->transform(), ITEM_INFO_DETAILS);
    // The canvas's hint box: without one its reward tiles switch themselves off and no tap
    // opens their details (they carry details, no tooltip).
    SceneUi::Wire(*SceneUi::UiWith<HintBox>("Hint Box", ui->transform()), "_customConvas", layout.UiCanvas);

    ChestScenePresenter::Stage parts;
    parts.ObjectsToHide = {world->gameObject()};
    parts.CanvasesToHide = {StageInterface::GroupOf(canvas->gameObject())};
    parts.ObjectsToShow = {stage, layout.Shade};
    parts.TapToContinueLabel = layout.TapLabel;
    parts.RewardWindow = rewards;
    presenter->Configure(parts);

    chest->AddComponent<AnimationEventRelay>()->Configure(clickArea, {"OnAnimationFinished"});
    // Configure has to run before the stage is first activated, because OnEnable loads from the
    // configured path.
    chest->AddComponent<ChestStageModel>()->Configure(presenter, Opening(chest));
    return presenter;
}
