#include "support/DialogsTemplate.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "ui/dialogs/VDialogs.h"

namespace test_support {

using engine::GameObject;

engine::GameObject* MakeDialogsTemplate(engine::Transform* parent) {
    const auto animated = [](GameObject* object, std::vector<std::string> states) {
        auto controller = std::make_shared<engine::AnimatorController>("dialogs");
        for (const std::string& state : states) controller->AddState({state, nullptr});
        object->AddComponent<engine::Animator>()->SetController(controller);
    };
    GameObject* root =
        engine::testing::MakeRect("Dialogs", parent, engine::Rect(0, 0, 100, 100))->gameObject();
    animated(root, {"Show", "Hide"});
    std::vector<engine::Image*> places;
    for (const char* side : {"Left", "Right"}) {
        GameObject* place = GameObject::Create(side, root->transform());
        animated(place, {"Show"});
        places.push_back(place->AddComponent<engine::Image>());
    }
    root->AddComponent<VDialogs>()->Configure(
        root->GetComponent<engine::Animator>(),
        GameObject::Create("Name", root->transform())->AddComponent<engine::Text>(),
        GameObject::Create("Message", root->transform())->AddComponent<engine::Text>(), places[0], places[1],
        GameObject::Create("Next", root->transform())->AddComponent<engine::Button>());
    return root;
}

}  // namespace test_support
