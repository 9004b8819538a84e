#pragma once

#include <memory>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Selectable;
class Sprite;
class Toggle;
class Transform;
}  // namespace engine

// Small operations over scene objects and interface controls that many views share.
// Main thread only.
class EngineHelper {
public:
    static constexpr const char* DEFAULT_ICON_PATH = "Sprites/load_icon";

    // The placeholder of icons still loading, from the built-in resource; loaded once
    // (null when the build packs none).
    static std::shared_ptr<engine::Sprite> DefaultIcon();

    // 999 -> "999", 1500 -> "1K", 2500000 -> "2M" (single precision: 999999999 -> "1000M").
    static std::string GetStringCompactCount(int val);

    // The change without the control's transition (fade); its own setting is restored,
    // also when a listener of the change destroys the control.
    static void ImmediatelyChangeIsOn(engine::Toggle* toggle, bool isOn);
    static void ImmediatelyChangeInteractable(engine::Selectable* selecteble, bool interactable);

    // The box around the renderers of the object and its descendants; it always holds the
    // world origin, which it starts from.
    static engine::Bounds GetRenderersBounds(const engine::Transform* objectTransform);
    static void DrawBounds(const engine::Bounds& bounds);
    static void SetLayerRecursively(engine::GameObject* obj, int newLayer);

    // The world position of a point given in the rectangle's normalized space (0,0 its
    // lower-left, 1,1 its upper-right corner), depth dropped.
    static engine::Vector2 GetGuiPositionByPivot(const engine::RectTransform* transform, engine::Vector2 corner,
                                                 const engine::Canvas* canvas);
    // The same on the default canvas (std::logic_error when the scene has none).
    static engine::Vector2 GetGuiPositionByPivot(const engine::RectTransform* transform, engine::Vector2 corner);
    static engine::Rect GetWorldRect(const engine::RectTransform* rectTrn);
    static engine::Rect GetRectInParentSpace(const engine::RectTransform* rt);

    static engine::Vector3 QuadraticBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t);
    // "Root/Parent/Object".
    static std::string GetTransformPath(const engine::Transform* trO);
};
