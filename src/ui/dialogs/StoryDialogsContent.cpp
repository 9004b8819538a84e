/*
 * Assembles the dialog window in code and hands back its player component. Build creates an
 * inactive root, hangs the two speaker images, the texts and the button below it, and passes them
 * to VDialogs::Configure in one call. The local helper gives an object an animator whose
 * controller knows the state names that VDialogs later plays.
 */
#include "ui/dialogs/StoryDialogsContent.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/DialogsNextButton.h"
#include "ui/dialogs/VDialogs.h"
#include "ui/windows/SceneUi.h"

namespace {

// Makes a new controller on each call, so the window and the two places share no controller, and
// fills in its states before the animator receives it.
engine::Animator* Animated(engine::GameObject* object, const char* name,
                           const std::vector<std::string>& states) {
    auto controller = std::make_shared<engine::AnimatorController>(name);
    for (const std::string& state : states) controller->AddState({state, nullptr});
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    return animator;
}

}  // namespace

VDialogs* StoryDialogsContent::Build(engine::Transform* parent) {
    engine::GameObject* root = SceneUi::Ui("Dialogs", parent);
    // Made inactive first, so that every part wakes in a copy with its references set.
    root->SetActive(false);
    engine::Transform* t = root->transform();
    engine::Animator* animator = Animated(root, "dialogs", {VDialogs::SHOW_STATE, VDialogs::HIDE_STATE});
    engine::Image* places[2] = {};
    for (int side = 0; side < 2; ++side) {
        places[side] = SceneUi::UiWith<engine::Image>(side == 0 ? "Left" : "Right", t);
        // The animator must sit on the same object as the image, because VDialogs finds it with
        // GetComponent on the avatar instead of getting it through Configure.
        Animated(places[side]->gameObject(), "dialog avatar", {VDialogs::SHOW_STATE});
    }
    auto* name = SceneUi::UiWith<engine::Text>("Name", t);
    auto* message = SceneUi::UiWith<engine::Text>("Message", t);
    engine::Button* next = SceneUi::MakeButton("Next", t);
    next->gameObject()->AddComponent<DialogsNextButton>();
    auto* player = root->AddComponent<VDialogs>();
    player->Configure(animator, name, message, places[0], places[1], next);
    return player;
}
