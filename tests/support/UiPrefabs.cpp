/*
 * Builds by hand the few interface objects that the dialogs and the loading screen need, in place
 * of real prefab assets. The two Register functions hand Resources a builder that fills in a given
 * root, while MakeWarningToast creates its object at once.
 */
#include "support/UiPrefabs.h"

#include "engine/content/FieldByName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/VWarning.h"
#include "ui/loading/VLoadingScreen.h"

namespace test_support {

using engine::GameObject;

void RegisterErrorWindowPrefab() {
    engine::Resources::RegisterPrefab(ErrorWindow::PREFAB_NAME, [](GameObject& root) {
        auto* window = root.AddComponent<ErrorWindow>();
        // The references are set by field name as a string, so renaming the field in ErrorWindow
        // means changing it here too.
        engine::FieldByName::SetReference(
            *window, "_button", GameObject::Create("OK", root.transform())->AddComponent<engine::Button>());
        engine::FieldByName::SetReference(
            *window, "_textField",
            GameObject::Create("Text", root.transform())->AddComponent<engine::Text>());
        root.SetActive(false);
    });
}

void RegisterLoadingScreenPrefab() {
    engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
        auto* group = root.AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0.0f);
        engine::FieldByName::SetReference(*root.AddComponent<VLoadingScreen>(), "_canvasGroup", group);
    });
}

// The label and background exist before VWarning is added, so the component can find them from its
// first moment.
engine::Text* MakeWarningToast(engine::Transform* parent) {
    GameObject* toast = GameObject::Create("Warning", parent);
    auto* label = GameObject::Create("Label", toast->transform())->AddComponent<engine::Text>();
    GameObject::Create(VWarning::BACKGROUND_NAME, toast->transform())->AddComponent<engine::Image>();
    toast->AddComponent<VWarning>();
    return label;
}

}  // namespace test_support
