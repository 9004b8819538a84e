#include "ui/scene/StageInterface.h"

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "ui/windows/SceneUi.h"

namespace {

void SetRaycasterOf(engine::CanvasGroup& group, bool enabled) {
    if (auto* raycaster = group.gameObject()->GetComponent<engine::GraphicRaycaster>())
        raycaster->SetEnabled(enabled);
}

}  // namespace

void StageInterface::FadeOut(Groups groups) {
    for (const auto& group : groups) {
        if (!group) continue;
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
    if (auto* group = canvas->GetComponent<engine::CanvasGroup>()) return group;
    return canvas->AddComponent<engine::CanvasGroup>();
}

engine::GameObject* StageInterface::Stretched(const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = SceneUi::Ui(name, parent);
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero, engine::Vector2::one);
    rect->SetSizeDelta(engine::Vector2::zero);
    rect->SetAnchoredPosition(engine::Vector2::zero);
    return object;
}
