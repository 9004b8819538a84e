#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace test_support {

// The story dialogs' window template "Dialogs" as the battle holds it: the window's and the
// two speaker places' animators, the name and message texts and the next button.
engine::GameObject* MakeDialogsTemplate(engine::Transform* parent);

}  // namespace test_support
