#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace test_support {

// The story dialogs' window template "Dialogs" as the battle holds it: the scenes' template,
// left active, so build it under a hidden container.
engine::GameObject* MakeDialogsTemplate(engine::Transform* parent);

}  // namespace test_support
