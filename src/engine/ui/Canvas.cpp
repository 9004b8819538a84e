/*
 * Keeps a registry of enabled canvases and fits the root ones to the screen. Nesting isn't stored:
 * each query walks up the transforms to the nearest enabled canvas, so reparenting or disabling a
 * canvas changes the answers at once. Render mode and scale come from the root, while sorting
 * stops at the first canvas that overrides it. Enabling a canvas registers it, hooks the updater
 * and fits it straight away.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Visitor.h"
#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Holds Refs, so a destroyed canvas leaves an empty entry, not a dangling pointer; All() and
// OnDisable() prune those.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> registry;
    return registry;
}

// FitToScreen divides by the scale, so SetScaleFactor(0) stores this floor instead of zero.
constexpr float MinimumScale = 0.0001f;

}  // namespace

RenderMode Canvas::renderMode() const {
    const Canvas* parent = ParentCanvas();
    // The cast is needed only because rootCanvas() isn't const; nothing is modified.
    return parent ? const_cast<Canvas*>(this)->rootCanvas()->_renderMode : _renderMode;
}

float Canvas::scaleFactor() const {
    const Canvas* parent = ParentCanvas();
    return parent ? const_cast<Canvas*>(this)->rootCanvas()->_scaleFactor : _scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    _scaleFactor = std::max(factor, MinimumScale);
}

// With a root at 5, a middle canvas overriding with 10 and a leaf at 3 that doesn't override, the
// leaf gets 10: the recursion ends at the middle one.
int Canvas::EffectiveSortingOrder() const {
    if (_overrideSorting) return _sortingOrder;
    const Canvas* parent = ParentCanvas();
    return parent ? parent->EffectiveSortingOrder() : _sortingOrder;
}

Canvas* Canvas::ParentCanvas() const {
    // The search starts at the parent object; starting at this one would let an enabled canvas
    // find itself, and rootCanvas() would loop forever.
    const Transform* parent = transform()->parent();
    return parent ? FindNearest(parent->gameObject()) : nullptr;
}

Camera* Canvas::worldCamera() const {
    return _worldCamera.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* canvas = this;
    while (Canvas* parent = canvas->ParentCanvas()) canvas = parent;
    return canvas;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Canvas::FindNearest(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (Canvas* canvas : t->gameObject()->GetComponents<Canvas>()) {
            if (canvas->enabled()) return canvas;
        }
    }
    return nullptr;
}

std::vector<Canvas*> Canvas::All() {
    auto& registry = Registry();
    std::erase_if(registry, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> all;
    for (const auto& c : registry) all.push_back(c.Get());
    return all;
}

void Canvas::FitToScreen() {
    RectTransform* rect = rectTransform();
    if (!rect || !isRootCanvas() || _renderMode == RenderMode::WorldSpace) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float scale = scaleFactor();
    if (rect->localScale() != Vector3(scale, scale, scale)) rect->SetLocalScale(Vector3(scale, scale, scale));
    rect->SetAnchors(Vector2::zero, Vector2::zero);
    rect->SetPivot(Vector2(0.5f, 0.5f));
    // On a 1920x1080 screen at scale 2 the size is 960x540 and the centre sits at (960, 540); half
    // the width times the scale is 960 again, so the lower left corner lands on the origin.
    rect->SetSizeDelta(Vector2(w / scale, h / scale));
    rect->SetAnchoredPosition(Vector2(w / 2.0f, h / 2.0f));
}

void Canvas::ForceUpdateCanvases() {
    // All() returns its own vector, so canvases enabled or disabled during a rebuild don't
    // invalidate this iteration.
    for (Canvas* canvas : All()) {
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        canvas->FitToScreen();
        if (RectTransform* rect = canvas->rectTransform())
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    auto& registry = Registry();
    // The search prevents a double entry; since disabling removes the entry, a canvas enabled
    // again moves to the end of the order.
    if (std::find(registry.begin(), registry.end(), this) == registry.end()) registry.emplace_back(this);
    CanvasUpdater::Instance().EnsureHooked();
    FitToScreen();
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

void Canvas::Visit(Visitor& visitor) {
    Behaviour::Visit(visitor);
    visitor.Field("renderMode", _renderMode);
    visitor.Field("scaleFactor", _scaleFactor);
    visitor.Field("sortingOrder", _sortingOrder);
    visitor.Field("overrideSorting", _overrideSorting);
    visitor.Reference("worldCamera", _worldCamera);
}

}  // namespace engine
