#pragma once

namespace engine {
class Text;
class Transform;
}  // namespace engine

// Interface pieces as the game's scenes and prefabs hold them, for tests whose code shows
// them.
namespace test_support {

// The error window's prefab: the window with its "OK" button and "Text" field, hidden until
// a failure shows it.
void RegisterErrorWindowPrefab();

// The loading screen's prefab with its canvas group alone, transparent.
void RegisterLoadingScreenPrefab();

// The warning toast "Warning" with its "Label" and "Background"; returns the label.
engine::Text* MakeWarningToast(engine::Transform* parent = nullptr);

}  // namespace test_support
