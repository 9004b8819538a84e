/*
 * Builds the object tree a stage is played in and switches the scene's interface around it. Fading
 * works on canvas groups and the raycasters beside them, while SetActive works on whole objects.
 * MakeLayout puts the tree together and returns plain pointers into it; the stage, shade and label
 * start inactive, so the code that takes the layout has to activate them.
 */
#include "ui/scene/StageInterface.h"

#include "engine/camera/Camera.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/windows/SceneUi.h"

namespace {

// An object without a raycaster is left as it is, so fading such a group changes its alpha only.
void SetRaycasterOf(engine::CanvasGroup& group, bool enabled) {
    if (auto* raycaster = group.gameObject()->GetComponent<engine::GraphicRaycaster>())
        raycaster->SetEnabled(enabled);
}

}  // namespace

void StageInterface::FadeOut(Groups groups) {
    for (const auto& group : groups) {
        if (!group) continue;
        // Taps go off before the group is hidden, and FadeIn turns them on after it is shown, so
        // neither leaves a hidden group taking taps between its two steps.
        SetRaycasterOf(*group, false);
        group->SetAlpha(0.0f);
    }
}

void StageInterface::FadeIn(Groups groups) {
    for (const auto& group : groups) {
        if (!group) continue;
        group->SetAlpha(1.0f);
        SetRaycasterOf(*group, true);
    }
}

void StageInterface::SetActive(Objects objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

engine::CanvasGroup* StageInterface::GroupOf(engine::GameObject* canvas) {
    // An existing group is reused, so a second call for the same canvas returns the one the first
    // call added.
    if (auto* group = canvas->GetComponent<engine::CanvasGroup>()) return group;
    return canvas->AddComponent<engine::CanvasGroup>();
}

engine::GameObject* StageInterface::Stretched(const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = SceneUi::Ui(name, parent);
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero, engine::Vector2::one);
    // With the anchors on the parent's corners, the size delta is added to the parent's size, so
    // zero makes the object exactly as large as its parent.
    rect->SetSizeDelta(engine::Vector2::zero);
    rect->SetAnchoredPosition(engine::Vector2::zero);
    return object;
}

StageInterface::Layout StageInterface::MakeLayout(const std::string& rootName, const std::string& canvasName,
                                                  engine::Vector3 position, engine::Vector3 cameraPosition,
                                                  int sortingOrder) {
    Layout layout;
    layout.Root = engine::GameObject::Create(rootName);
    layout.Root->transform()->SetPosition(position);
    layout.Stage = engine::GameObject::Create("Stage", layout.Root->transform());
    // Switched off before the camera is added beneath it, so the camera does not render until the
    // stage is activated.
    layout.Stage->SetActive(false);
    engine::GameObject* cameraObject = engine::GameObject::Create("Stage Camera", layout.Stage->transform());
    cameraObject->AddComponent<engine::Camera>()->SetDepth(1.0f);
    cameraObject->transform()->SetLocalPosition(cameraPosition);

    layout.Ui = SceneUi::Ui(canvasName, layout.Root->transform());
    layout.UiCanvas = layout.Ui->AddComponent<engine::Canvas>();
    layout.UiCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    layout.UiCanvas->SetSortingOrder(sortingOrder);
    layout.Ui->AddComponent<engine::GraphicRaycaster>();
    layout.ClickArea = Stretched("Click Area", layout.Ui->transform());
    layout.Shade = Stretched("Shade", layout.ClickArea->transform());
    // Hidden before it gets its image, so the stretched image neither draws nor catches taps yet.
    layout.Shade->SetActive(false);
    layout.Shade->AddComponent<engine::Image>();
    layout.TapLabel = SceneUi::Ui("Tap To Continue", layout.Ui->transform());
    layout.TapLabel->SetActive(false);
    SceneUi::MakeLabel(layout.TapLabel->transform())->SetKeyLocalization("tap_to_continue");
    return layout;
}
