/*
 * Builds the creature stage once and returns its presenter. The shared stage layout comes first,
 * the pets container and the presenter are added to it and wired together, and the reveal clip
 * goes on last. When the clip plays, its event travels from the stage through a relay to the click
 * area, where the presenter answers to the same name.
 */
#include "shop/PrizeSceneContent.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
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
    // The event at 1.5 s falls inside the 2 s clip, so the creature appears half a second before
    // the reveal ends.
    auto clip = std::make_shared<engine::AnimationClip>("Reveal", PrizeSceneContent::REVEAL_SECONDS);
    engine::AnimationEvent creature;
    creature.time = PrizeSceneContent::CREATURE_SECONDS;
    creature.functionName = "OnEnablePetsContainer";
    clip->AddEvent(creature);
    stage->AddComponent<engine::Animation>()->AddClip(clip);
}

}  // namespace

PrizeScenePresenter* PrizeSceneContent::Build(Transform* canvas, Transform* world) {
    const StageInterface::Layout layout =
        StageInterface::MakeLayout(ROOT, CANVAS, STAGE_POSITION, {0.0f, 0.5f, -3.0f}, SORTING_ORDER);
    GameObject* stage = layout.Stage;
    GameObject* pets = Hidden(GameObject::Create(PETS_CONTAINER, layout.Root->transform()));
    pets->SetLayer(STAGE_LAYER);
    GameObject* clickArea = layout.ClickArea;
    auto* presenter = clickArea->AddComponent<PrizeScenePresenter>();

    PrizeScenePresenter::Stage parts;
    parts.ObjectsToHide = {world->gameObject()};
    parts.CanvasesToHide = {StageInterface::GroupOf(canvas->gameObject())};
    parts.ObjectsToShow = {stage, layout.Shade};
    parts.PetsContainer = pets;
    parts.TapToContinueLabel = layout.TapLabel;
    presenter->Configure(parts);

    Reveal(stage);
    // The animation sits on the stage but the presenter on the click area, so the event has to be
    // passed on.
    stage->AddComponent<AnimationEventRelay>()->Configure(clickArea, {"OnEnablePetsContainer"});
    return presenter;
}
