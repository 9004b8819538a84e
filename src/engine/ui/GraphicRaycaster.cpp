#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/events/PointerEventData.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentKinds.h"

namespace engine {
namespace {

// One walk down the root canvas's tree, in draw order, carrying what each level needs:
// the screen point in the node's own space, the parent's rectangle, the nearest canvas
// and whether a canvas group above lets pointers through. Every graphic is numbered (its
// depth); those of `canvas` are collected with whether the point lies in them.
struct Walker {
    const Canvas* canvas;
    bool wantPoint;
    int depth = 0;
    std::vector<GraphicRaycaster::Candidate>* out;

    // Only active objects are entered, so a child's own flag tells whether it is active.
    void Visit(Transform* t, const Canvas* nearest, bool blocked, Vector3 point, bool pointValid,
               const Rect& parentRect) {
        GameObject* object = t->gameObject();
        if (!object->activeSelf()) return;
        auto* rect = UiComponentKinds::Of(*t) == UiComponentKind::RectTransform
                         ? static_cast<RectTransform*>(t)
                         : nullptr;
        const Rect own = rect ? rect->SyncUnder(parentRect) : Rect();
        if (wantPoint && pointValid) {
            // Into this node's space: undo its position, rotation and scale.
            const Vector3 scale = t->localScale();
            const Quaternion& rotation = t->localRotation();
            Vector3 local = point - t->localPosition();
            if (rotation != Quaternion::identity) local = Quaternion::Inverse(rotation) * local;
            pointValid = scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f;
            if (pointValid) point = Vector3(local.x / scale.x, local.y / scale.y, local.z / scale.z);
        }
        const auto& components = object->components();
        // Transforms first on every object; canvases and groups take effect before the
        // object's own graphics are judged.
        bool hasGraphic = false;
        for (std::size_t i = 1; i < components.size(); ++i) {
            Component* c = components[i].get();
            switch (UiComponentKinds::Of(*c)) {
                case UiComponentKind::Graphic:
                    hasGraphic = true;
                    break;
                case UiComponentKind::Canvas:
                    if (auto* nested = static_cast<Canvas*>(c); nested->enabled()) nearest = nested;
                    break;
                case UiComponentKind::CanvasGroup:
                    if (auto* group = static_cast<CanvasGroup*>(c); group->enabled()) {
                        blocked = group->ignoreParentGroups() ? !group->blocksRaycasts()
                                                              : (blocked || !group->blocksRaycasts());
                    }
                    break;
                default:
                    break;
            }
        }
        for (std::size_t i = 1; hasGraphic && i < components.size(); ++i) {
            if (UiComponentKinds::Of(*components[i]) != UiComponentKind::Graphic) continue;
            auto* graphic = static_cast<Graphic*>(components[i].get());
            const int d = depth++;
            if (nearest != canvas || !graphic->isActiveAndEnabled()) continue;
            const bool inside = pointValid && rect && point.x >= own.xMin() && point.x <= own.xMax() &&
                                point.y >= own.yMin() && point.y <= own.yMax();
            out->push_back({graphic, d, inside, blocked});
        }
        for (int i = 0; i < t->childCount(); ++i)
            Visit(t->GetChild(i), nearest, blocked, point, pointValid, own);
    }
};

}  // namespace

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

void GraphicRaycaster::Collect(Canvas& canvas, const Vector2* screenPoint, std::vector<Candidate>& out,
                               Contact* contact) {
    out.clear();
    Walker walker{&canvas, screenPoint != nullptr, 0, &out};
    Canvas* root = canvas.rootCanvas();
    Vector3 point = screenPoint ? Vector3(screenPoint->x, screenPoint->y, 0.0f) : Vector3();
    bool pointValid = true;
    float distance = 0.0f;
    Vector3 normal(0.0f, 0.0f, -1.0f);
    // A world-space canvas is met where the camera's ray through the point crosses its plane.
    if (screenPoint && root->renderMode() == RenderMode::WorldSpace) {
        Camera* camera = root->worldCamera() ? root->worldCamera() : Camera::main();
        pointValid = false;
        if (camera) {
            const Ray ray = camera->ScreenPointToRay(point);
            const Vector3 forward = root->transform()->forward();
            const float facing = Vector3::Dot(ray.direction(), forward);
            if (std::fabs(facing) > 1e-6f) {
                distance = Vector3::Dot(root->transform()->position() - ray.origin(), forward) / facing;
                if (distance >= 0.0f) {
                    point = ray.GetPoint(distance);
                    normal = forward * -1.0f;
                    pointValid = true;
                }
            }
        }
    }
    if (contact) *contact = Contact{pointValid, pointValid ? distance : 0.0f, point, normal};
    auto* rootRect = dynamic_cast<RectTransform*>(root->transform());
    const Rect parentRect = rootRect ? rootRect->ParentRect() : Rect();
    // The point in the root's parent space: the root canvas sits at the top of its
    // scene, so that is the world; above a nested root the ancestors' transforms apply.
    Vector3 start = point;
    if (Transform* above = root->transform()->parent()) start = above->InverseTransformPoint(point);
    if (!root->gameObject()->activeInHierarchy()) return;
    walker.Visit(root->transform(), nullptr, false, start, pointValid, parentRect);
}

void GraphicRaycaster::CollectGraphics(Canvas& canvas, std::vector<std::pair<Graphic*, int>>& out) {
    std::vector<Candidate> candidates;
    Collect(canvas, nullptr, candidates);
    out.clear();
    for (const Candidate& c : candidates) out.emplace_back(c.graphic, c.depth);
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
    const Vector2 point = eventData.position;
    Contact contact;
    Collect(*c, &point, _candidates, &contact);
    const std::size_t first = results.size();
    const int sortingOrder = c->EffectiveSortingOrder();
    for (auto it = _candidates.rbegin(); it != _candidates.rend(); ++it) {
        if (!it->inside || it->blocked || !it->graphic->raycastTarget() || !it->graphic->Raycast(point))
            continue;
        RaycastResult hit;
        hit.gameObject = it->graphic->gameObject();
        hit.module = this;
        hit.depth = it->depth;
        hit.sortingOrder = sortingOrder;
        hit.index = static_cast<float>(results.size() - first);
        hit.screenPosition = point;
        hit.distance = contact.distance;
        hit.worldPosition = contact.worldPosition;
        hit.worldNormal = contact.worldNormal;
        results.push_back(hit);
    }
}

}  // namespace engine
