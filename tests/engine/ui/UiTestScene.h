#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/events/EventSystem.h"
#include "engine/events/StandaloneInputModule.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// Builders for interface scenes in tests. Rectangles are given in their parent's space
// from its lower-left corner, which on an overlay root canvas of scale 1 is screen pixels.
inline Canvas* MakeCanvas(const std::string& name = "Canvas", Transform* parent = nullptr) {
    GameObject* object = parent ? GameObject::Create(name, parent) : GameObject::Create(name);
    auto* canvas = object->AddComponent<Canvas>();
    object->AddComponent<GraphicRaycaster>();
    return canvas;
}

inline RectTransform* MakeRect(const std::string& name, Transform* parent, Rect area) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(Vector2::zero, Vector2::zero);
    rect->SetPivot(Vector2::zero);
    rect->SetSizeDelta(area.size());
    rect->SetAnchoredPosition(area.position());
    return rect;
}

inline Image* MakeImage(const std::string& name, Transform* parent, Rect area) {
    return MakeRect(name, parent, area)->gameObject()->AddComponent<Image>();
}

inline EventSystem* MakeEventSystem() {
    GameObject* object = GameObject::Create("EventSystem");
    auto* system = object->AddComponent<EventSystem>();
    object->AddComponent<StandaloneInputModule>();
    return system;
}

}  // namespace engine::testing
