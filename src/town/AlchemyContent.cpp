/*
 * Builds the wheel's window in code and wires it to its AlchemyPresenter. Build makes the root
 * with the audio source and the presenter, fills the window with the wheel, altar, prize display,
 * buttons and effects, and collects pointers to them in one Parts value that Configure takes at
 * the end. The helpers above it make the pieces used more than once and the altar's small state
 * machine. Nothing here runs a spin: whatever must wait for one is told not to start by itself.
 */
#include "town/AlchemyContent.h"

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "town/AlchemyPresenter.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/widgets/VColorButton.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowCloseButton.h"

namespace {

using engine::GameObject;
using engine::Transform;

// The chip's image sits on its own object and its count text on a child, and Configure binds both,
// so callers only have to place the chip and later call Setup with an amount.
VCurrencyItem* Chip(const std::string& name, Transform* parent) {
    GameObject* object = SceneUi::Ui(name, parent);
    auto* chip = object->AddComponent<VCurrencyItem>();
    chip->Configure(SceneUi::UiWith<engine::Text>("Count", object->transform()),
                    object->AddComponent<engine::Image>());
    return chip;
}

// Played by the wheel's steps only: switching the object on must not start the burst.
engine::ParticleSystem* Effect(const std::string& name, Transform* parent) {
    auto* effect = SceneUi::Ui(name, parent)->AddComponent<engine::ParticleSystem>();
    effect->SetPlayOnAwake(false);
    return effect;
}

// The machine rests in IDLE_STATE and leaves it when the trigger is set; the trigger and the state
// it leads to share the name START_TRIGGER. No transition leads back, so the presenter returns the
// altar to rest by playing IDLE_STATE itself.
engine::Animator* Altar(GameObject* object) {
    auto controller = std::make_shared<engine::AnimatorController>("altar");
    controller->AddParameter(
        {AlchemyPresenter::START_TRIGGER, engine::AnimatorControllerParameterType::Trigger});
    controller->AddState({AlchemyPresenter::IDLE_STATE, nullptr});
    controller->AddState({AlchemyPresenter::START_TRIGGER, nullptr});
    controller->SetDefaultState(AlchemyPresenter::IDLE_STATE);
    engine::AnimatorStateTransition start;
    start.from = AlchemyPresenter::IDLE_STATE;
    start.to = AlchemyPresenter::START_TRIGGER;
    start.conditions = {{engine::AnimatorConditionMode::If, AlchemyPresenter::START_TRIGGER}};
    controller->AddTransition(start);
    auto* animator = object->AddComponent<engine::Animator>();
    // The controller is moved into the animator, so the local pointer is empty afterwards; states
    // and transitions have to be added above this line.
    animator->SetController(std::move(controller));
    return animator;
}

}  // namespace

AlchemyPresenter* AlchemyContent::Build(Transform* parent) {
    const SceneUi::Window made = SceneUi::ReusedWindow(WINDOW_NAME, parent);
    auto* source = made.Root->AddComponent<engine::AudioSource>();
    // The presenter finds this source with GetComponent on its own object, so both must stay on
    // the root. It starts the sounds itself at each stage of a spin.
    source->SetPlayOnAwake(false);
    auto* presenter = made.Root->AddComponent<AlchemyPresenter>();
    Transform* window = made.Content;

    AlchemyPresenter::Parts parts;
    parts.Baraban = SceneUi::UiWith<engine::Image>("Baraban", window)->transform();
    // The amounts are children of the wheel, so they turn with it.
    for (int i = 0; i < AlchemyPresenter::SECTORS; ++i)
        parts.Slots[static_cast<std::size_t>(i)] =
            SceneUi::UiWith<engine::Text>("Slot " + std::to_string(i), parts.Baraban);

    GameObject* altar = SceneUi::Ui("Altar", window);
    parts.AnimAltar = Altar(altar);
    parts.AltarCurrencyItem = Chip("Price", altar->transform());
    parts.ParticleAltar = Effect("Altar Effect", altar->transform());

    parts.AnimBonus = SceneUi::Ui("Bonus", window);
    parts.AnimBonus->AddComponent<engine::Animation>()->SetPlayAutomatically(false);
    parts.AnimBonusCurrencyItem = Chip("Prize", parts.AnimBonus->transform());
    // Hidden until PrizeStep switches it on and plays its animation by hand, which is why the
    // animation does not play automatically either; the reset hides it again.
    parts.AnimBonus->SetActive(false);

    parts.ActionButton = SceneUi::ColorButton("Spin Button", window);
    SceneUi::MakeLabel(parts.ActionButton->transform());
    // The handler tests the presenter's phase itself, so the listener needs no condition here; the
    // same holds for the emergency stop below.
    parts.ActionButton->Button()->onClick().AddListener(
        engine::WhileAlive(presenter, &AlchemyPresenter::OnMagicHandler));
    parts.EnergencyButton = SceneUi::MakeButton("Emergency Stop", window);
    parts.EnergencyButton->onClick().AddListener(
        engine::WhileAlive(presenter, &AlchemyPresenter::EnergencyStop));
    engine::Button* close = SceneUi::MakeButton("Close Button", window);
    close->gameObject()->AddComponent<WindowCloseButton>();
    parts.CloseButton = close->gameObject();

    Transform* spin = SceneUi::Ui("Spin Effects", window)->transform();
    Transform* stop = SceneUi::Ui("Stop Effects", window)->transform();
    for (std::size_t i = 0; i < 3; ++i) {
        parts.ParticleBarabanLoop[i] = Effect("Spin " + std::to_string(i), spin);
        engine::ParticleSystem* end = Effect("Stop " + std::to_string(i), stop);
        // A run-down effect plays through once; Response later sets its duration from
        // END_DURATION.
        end->SetLoop(false);
        parts.ParticleBarabanEnd[i] = end;
    }

    // Rises from 0 at the start to 1 at the end with a soft start and finish. The presenter uses
    // it for both the wheel's run-down and the fall of the sound's pitch.
    parts.CurveStoping = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    parts.EndDuration = END_DURATION;
    parts.EndAdditionRound = END_ADDITION_ROUND;
    // Awake reads these parts and skips the ones that are null, so Configure has to come before
    // the window first becomes active; otherwise the amounts and the price would stay unset.
    presenter->Configure(parts);
    return presenter;
}
