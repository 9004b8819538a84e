#pragma once

namespace engine {

class Component;

// What a walk of a canvas tree needs to know of a component.
enum class UiComponentKind { Other, Graphic, Canvas, CanvasGroup, RectTransform };

// Tells a component's kind from its dynamic type, working the kind out once per type:
// casting every component of every node on every hit test was most of a raycast's cost.
// Main thread only, as the interface is.
class UiComponentKinds {
public:
    static UiComponentKind Of(const Component& component);
};

}  // namespace engine
