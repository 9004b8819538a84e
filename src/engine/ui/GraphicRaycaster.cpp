#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/events/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// Walks the root canvas's tree in draw order, numbering every graphic; keeps those whose
// nearest canvas is `canvas`.
void Walk(Transform* t, const Canvas* canvas, int& depth, std::vector<std::pair<Graphic*, int>>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (Graphic* graphic : t->gameObject()->GetComponents<Graphic>()) {
        const int d = depth++;
        if (graphic->isActiveAndEnabled() && graphic->canvas() == canvas) out.emplace_back(graphic, d);
    }
    for (int i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i), canvas, depth, out);
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

void GraphicRaycaster::CollectGraphics(Canvas& canvas, std::vector<std::pair<Graphic*, int>>& out) {
    out.clear();
    int depth = 0;
    Walk(canvas.rootCanvas()->transform(), &canvas, depth, out);
}

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    return c && c->renderMode() == RenderMode::ScreenSpaceOverlay ? c->EffectiveSortingOrder()
                                                                  : BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    return BaseRaycaster::renderOrderPriority();
}

const BaseRaycaster* GraphicRaycaster::rootRaycaster() const {
    Canvas* c = canvas();
    if (!c) return this;
    Canvas* root = c->rootCanvas();
    const auto* raycaster = root->GetComponent<GraphicRaycaster>();
    return raycaster ? raycaster : this;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    CollectGraphics(*c, _graphics);
    const Vector2 point = eventData.position;
    const std::size_t first = results.size();
    for (auto it = _graphics.rbegin(); it != _graphics.rend(); ++it) {
        Graphic* graphic = it->first;
        RectTransform* rect = graphic->rectTransform();
        if (!graphic->raycastTarget() || !rect) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(*rect, point)) continue;
        if (!graphic->Raycast(point) || !CanvasGroup::BlocksRaycastsInHierarchy(graphic->gameObject()))
            continue;
        RaycastResult hit;
        hit.gameObject = graphic->gameObject();
        hit.module = this;
        hit.depth = it->second;
        hit.sortingOrder = c->EffectiveSortingOrder();
        hit.index = static_cast<float>(results.size() - first);
        hit.screenPosition = point;
        hit.worldPosition = Vector3(point.x, point.y, 0.0f);
        hit.worldNormal = Vector3(0.0f, 0.0f, -1.0f);
        results.push_back(hit);
    }
}

}  // namespace engine
