/*
 * Builds a bare effect icon on new game objects and later reads back which animator triggers were
 * fired on it. The icon's component, its animator and its child images and texts are wired
 * together field by field, and the reading side then polls that same animator. Both sides walk one
 * list of trigger names, so a name declared on the controller is also one that is reported and
 * reset.
 */
#include "battle_view/EffectIconTemplate.h"

#include "battle_view/EffectInfo.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/ViewFields.h"

namespace battle_view_fixtures {

namespace {
// Fired triggers are reported in this order, whatever order they were fired in.
const std::vector<std::string> kTriggers = {"Add", "Modify", "Remove", "Exit"};
}

std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name) {
    return engine::Sprite::Create(name, {10, 10});
}

EffectInfo* MakeEffectIconTemplate(engine::GameObject* parent) {
    using engine::GameObject;
    using ui_fixtures::SetField;
    GameObject* object = GameObject::Create("Icon", parent->transform());
    auto* icon = object->AddComponent<EffectInfo>();
    auto controller = std::make_shared<engine::AnimatorController>("icon");
    for (const auto& trigger : kTriggers)
        controller->AddParameter({trigger, engine::AnimatorControllerParameterType::Trigger});
    controller->AddState({"Idle", nullptr});
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* iconImage = GameObject::Create("Picture", object->transform())->AddComponent<engine::Image>();
    auto* border = GameObject::Create("Border", object->transform())->AddComponent<engine::Image>();
    // A name of its own lets a test tell an untouched border from one that was replaced.
    border->SetSprite(NamedSprite("own border"));
    auto* mask = GameObject::Create("Mask", object->transform())->AddComponent<engine::Image>();
    icon->SetIconImage(iconImage);
    icon->SetBorderImage(border);
    SetField(*icon, "_countText",
             GameObject::Create("Value", GameObject::Create("CountBadge", object->transform())->transform())
                 ->AddComponent<engine::Text>());
    SetField(*icon, "_durationText",
             GameObject::Create("Value", GameObject::Create("TurnsBadge", object->transform())->transform())
                 ->AddComponent<engine::Text>());
    SetField(*icon, "_animatorController", animator);
    SetField(*icon, "_mask", mask);
    return icon;
}

std::vector<std::string> FiredTriggers(const EffectInfo* icon) {
    std::vector<std::string> fired;
    auto* animator = icon->gameObject()->GetComponent<engine::Animator>();
    for (const auto& trigger : kTriggers)
        if (animator->GetBool(trigger)) {
            fired.push_back(trigger);
            // Reading consumes: a second call with nothing fired in between returns an empty list.
            // A trigger fired twice between two calls is reported once, because the animator holds
            // a flag and not a count.
            animator->ResetTrigger(trigger);
        }
    return fired;
}

}  // namespace battle_view_fixtures
