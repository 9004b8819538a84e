/*
 * Collects stateless helpers for controls, bounds, layers, rectangles and paths, plus one cached
 * placeholder sprite. The two "immediate" setters share a pattern: switch the fade off, make the
 * change, put the setting back even if the change throws. The rectangle helpers work from a canvas
 * scale factor and throw on missing input, while the setters and tree walkers accept null and do
 * nothing or return an empty result.
 */
#include "ui/widgets/EngineHelper.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Singletons.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/Toggle.h"
#include "ui/windows/CanvasFinder.h"

namespace {

// The flag is kept apart from the sprite because null is also a valid outcome: it tells "tried and
// found none" from "not tried yet".
struct DefaultIconState {
    bool loaded = false;
    std::shared_ptr<engine::Sprite> sprite;
};

const engine::Canvas& DefaultCanvasOrThrow() {
    const engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    if (!canvas) throw std::logic_error("EngineHelper: the scene has no default canvas");
    return *canvas;
}

}  // namespace

std::shared_ptr<engine::Sprite> EngineHelper::DefaultIcon() {
    auto& state = engine::ResettableState<DefaultIconState>();
    if (!state.loaded) {
        // Marked before the load, so a missing resource is not looked up again and later calls
        // return the null sprite.
        state.loaded = true;
        if (const auto* asset = engine::Resources::Load<engine::SpriteAsset>(DEFAULT_ICON_PATH))
            state.sprite = asset->sprite();
    }
    return state.sprite;
}

std::string EngineHelper::GetStringCompactCount(int val) {
    // Negative values take this branch too, so -5000 comes out in full as "-5000".
    if (val < 1000) return std::to_string(val);
    // Divided in single precision on purpose: it decides where the rounding lands.
    if (val < 1000000) return std::to_string(static_cast<int>(std::floor(static_cast<float>(val) / 1000.0f))) + "K";
    // The floor drops the remainder rather than rounding up: 1999999 gives "1M".
    return std::to_string(static_cast<int>(std::floor(static_cast<float>(val) / 1000000.0f))) + "M";
}

void EngineHelper::ImmediatelyChangeIsOn(engine::Toggle* toggle, bool isOn) {
    if (!toggle) return;
    // Listeners run by SetIsOn may destroy the toggle, after which the raw pointer must not be
    // touched; this reference can still be tested.
    engine::Ref<engine::Toggle> held(toggle);
    const auto transition = toggle->toggleTransition();
    toggle->SetToggleTransition(engine::Toggle::ToggleTransition::None);
    try {
        toggle->SetIsOn(isOn);
    } catch (...) {
        if (held) held->SetToggleTransition(transition);
        throw;
    }
    if (held) held->SetToggleTransition(transition);
}

void EngineHelper::ImmediatelyChangeInteractable(engine::Selectable* selecteble, bool interactable) {
    if (!selecteble) return;
    engine::Ref<engine::Selectable> held(selecteble);
    engine::ColorBlock colors = selecteble->colors();
    const float fadeDuration = colors.fadeDuration;
    colors.fadeDuration = 0.0f;
    selecteble->SetColors(colors);
    // Reads the colours afresh and writes back only the fade duration, so a colour changed by a
    // listener in the meantime is kept.
    auto restore = [&] {
        if (!held) return;
        engine::ColorBlock now = held->colors();
        now.fadeDuration = fadeDuration;
        held->SetColors(now);
    };
    // Without the catch, an exception from a listener would leave the control with a zero fade for
    // good.
    try {
        selecteble->SetInteractable(interactable);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Recurses through the children and merges their boxes. Since each level starts at the origin, a
// lone renderer spanning x 5 to 7 yields a box spanning 0 to 7. A null transform gives just the
// starting box.
engine::Bounds EngineHelper::GetRenderersBounds(const engine::Transform* objectTransform) {
    engine::Bounds bounds;  // the empty box at the origin, kept in the result on purpose
    if (!objectTransform) return bounds;
    if (const auto* renderer = objectTransform->gameObject()->GetComponent<engine::Renderer>())
        bounds.Encapsulate(renderer->bounds());
    for (int i = 0; i < objectTransform->childCount(); ++i)
        bounds.Encapsulate(GetRenderersBounds(objectTransform->GetChild(i)));
    return bounds;
}

void EngineHelper::DrawBounds(const engine::Bounds& bounds) {
    const engine::Vector3 lo = bounds.min();
    const engine::Vector3 hi = bounds.max();
    // Indices 0 to 3 go round the bottom face and 4 to 7 round the top in the same order, so
    // corner i + 4 lies directly above corner i. The loop below depends on this order.
    const engine::Vector3 c[8] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
        {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
    };
    // The modulo closes each ring: at i = 3 the lines run from 3 to 0 and from 7 to 4.
    for (int i = 0; i < 4; ++i) {
        engine::Debug::DrawLine(c[i], c[(i + 1) % 4], engine::Color::green);          // bottom
        engine::Debug::DrawLine(c[i + 4], c[(i + 1) % 4 + 4], engine::Color::green);  // top
        engine::Debug::DrawLine(c[i], c[i + 4], engine::Color::green);                // sides
    }
}

void EngineHelper::SetLayerRecursively(engine::GameObject* obj, int newLayer) {
    if (!obj) return;
    obj->SetLayer(newLayer);
    engine::Transform* transform = obj->transform();
    for (int i = 0; i < transform->childCount(); ++i)
        SetLayerRecursively(transform->GetChild(i)->gameObject(), newLayer);
}

// Steps from the pivot's position to the wanted corner. With position x 100, pivot 0.5, corner 1,
// width 200 and scale 2 the result is 100 + 0.5 * 200 * 2 = 300. This fits rectangles that are not
// rotated and are scaled by the canvas alone.
engine::Vector2 EngineHelper::GetGuiPositionByPivot(const engine::RectTransform* transform, engine::Vector2 corner,
                                                    const engine::Canvas* canvas) {
    if (!transform || !canvas) throw std::invalid_argument("GetGuiPositionByPivot: a rectangle and a canvas are needed");
    const engine::Vector3 position = transform->position();
    const engine::Rect rect = transform->rect();
    const engine::Vector2 pivot = transform->pivot();
    const float scale = canvas->scaleFactor();
    return {position.x + (corner.x - pivot.x) * rect.width * scale,
            position.y + (corner.y - pivot.y) * rect.height * scale};
}

engine::Vector2 EngineHelper::GetGuiPositionByPivot(const engine::RectTransform* transform, engine::Vector2 corner) {
    // The canvas is looked up first, so with both it and the rectangle missing the
    // std::logic_error is the one thrown.
    return GetGuiPositionByPivot(transform, corner, &DefaultCanvasOrThrow());
}

engine::Rect EngineHelper::GetWorldRect(const engine::RectTransform* rectTrn) {
    if (!rectTrn) throw std::invalid_argument("GetWorldRect: the rectangle is null");
    const auto corners = rectTrn->GetWorldCorners();
    const engine::Rect rect = rectTrn->rect();
    const float scale = DefaultCanvasOrThrow().scaleFactor();
    return {corners[0].x, corners[0].y, rect.width * scale, rect.height * scale};
}

// Shifts the local rectangle by its offset, pivot and anchor. With rect x -50, width 100, pivot
// 0.5 and offsetMin 10 the shift is 60 and x becomes 10; an anchorMin of 0.5 in a parent 400 wide
// adds 200, giving 210. Under a parent that is not a RectTransform the anchor adds nothing.
engine::Rect EngineHelper::GetRectInParentSpace(const engine::RectTransform* rt) {
    if (!rt) throw std::invalid_argument("GetRectInParentSpace: the rectangle is null");
    engine::Rect rect = rt->rect();
    engine::Vector2 offset = rt->offsetMin() + rt->pivot() * rect.size();
    if (const auto* parent = dynamic_cast<const engine::RectTransform*>(rt->parent()))
        offset += rt->anchorMin() * parent->rect().size();
    rect.x += offset.x;
    rect.y += offset.y;
    return rect;
}

// The three weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25. t is not clamped, so values
// outside 0 to 1 continue the curve past its ends.
engine::Vector3 EngineHelper::QuadraticBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float t) {
    const float u = 1.0f - t;
    const float a = u * u;
    const float b = 2.0f * t * u;
    const float c = t * t;
    return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y, a * p0.z + b * p1.z + c * p2.z};
}

std::string EngineHelper::GetTransformPath(const engine::Transform* trO) {
    if (!trO) return std::string();
    std::string path = trO->gameObject()->name();
    // Walks up to the root and puts each name in front, so the result reads from the root down.
    for (const engine::Transform* up = trO->parent(); up; up = up->parent()) path = up->gameObject()->name() + "/" + path;
    return path;
}
