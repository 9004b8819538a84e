/*
 * Keeps the plain transform's local position and the anchored position in step, in both
 * directions. A setter absorbs any outside move, changes its value, then Sync writes the resolved
 * local position and remembers it; the next Absorb finds outside moves by comparing against that
 * memory. Sizes are not stored but resolved through the parents on demand. A setter syncs just its
 * own rectangle, so descendants follow when SyncTree walks down or when they are synced
 * themselves.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Visitor.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/RectResolution.h"

namespace engine {

RectTransform* RectTransform::ParentRectTransform() const {
    return ComponentCast::As<RectTransform>(parent());
}

Rect RectTransform::ParentRect() const {
    const RectTransform* p = ParentRectTransform();
    return p ? p->rect() : Rect();
}

// Climbs the chain of parent rectangles on each call, so the cost grows with depth. Walks down the
// tree pass the resolved rectangle along instead.
Rect RectTransform::rect() const {
    const Vector2 size = RectResolution::Size(ParentRect().size(), _anchorMin, _anchorMax, _sizeDelta);
    return RectResolution::LocalRect(size, _pivot);
}

// Const so that getters can call it; the fields it changes are mutable.
void RectTransform::Absorb() const {
    if (!_hasWritten) {
        // Before the first write the local position says nothing about the anchored one, which is
        // kept as stored. An adopting rectangle without an object keeps its flag and tries again
        // on a later call.
        if (!_adoptPosition || !gameObject()) return;
        // Took over from a plain transform: it keeps standing where that one stood.
        const Vector3 local = localPosition();
        // LocalPosition solved backwards: standing at 30 with the reference at 10 gives an
        // anchored position of 20.
        _anchoredPosition = Vector2(local.x, local.y) -
                            RectResolution::AnchorReference(ParentRect(), _anchorMin, _anchorMax, _pivot);
        _adoptPosition = false;
        return;
    }
    const Vector3 local = localPosition();
    // An exact comparison, since `_written` holds the very values last seen in the transform.
    // Depth is not governed by anchors, so a change in z is no move.
    const bool moved = local.x != _written.x || local.y != _written.y;
    if (!moved) return;
    if (_writtenParent.Get() != parent()) {
        // Re-parented keeping the world position: the anchored position is wherever
        // that left it under the new parent.
        const Vector2 reference =
            RectResolution::AnchorReference(ParentRect(), _anchorMin, _anchorMax, _pivot);
        _anchoredPosition = Vector2(local.x, local.y) - reference;
    } else {
        // The difference is added rather than solved from the reference, because the parent may
        // have been resized since the last write. A move from 10 to 15 adds 5, and the resize
        // still takes effect at the next sync.
        _anchoredPosition += Vector2(local.x - _written.x, local.y - _written.y);
    }
    // Without this the same move would be added again on the next read.
    _written = local;
    _writtenParent = parent();
}

void RectTransform::Sync() {
    SyncUnder(ParentRect());
}

Rect RectTransform::SyncUnder(const Rect& parentRect) {
    // Has to come before the position is resolved, or the write below would overwrite an outside
    // move with the old anchored value.
    Absorb();
    const Vector2 p =
        RectResolution::LocalPosition(parentRect, _anchorMin, _anchorMax, _pivot, _anchoredPosition);
    // Starts from the current position so that z passes through unchanged.
    Vector3 local = localPosition();
    if (local.x != p.x || local.y != p.y) {
        local.x = p.x;
        local.y = p.y;
        SetLocalPosition(local);
    }
    _written = local;
    // Compared first: assigning a handle costs a reference count.
    if (Transform* p = parent(); _writtenParent.Get() != p) _writtenParent = p;
    _hasWritten = true;
    return RectResolution::LocalRect(
        RectResolution::Size(parentRect.size(), _anchorMin, _anchorMax, _sizeDelta), _pivot);
}

// The chain ends at the first parent that is not a RectTransform; transforms above it are not
// touched.
void RectTransform::SyncHierarchy() {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->ParentRectTransform()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

void RectTransform::SyncTree() {
    SyncTreeUnder(ParentRect());
}

void RectTransform::SyncTreeUnder(const Rect& parentRect) {
    const Rect own = SyncUnder(parentRect);
    for (int i = 0; i < childCount(); ++i) {
        // A child that is not a RectTransform ends the walk on its branch, so rectangles beneath
        // it are not reached.
        if (auto* child = ComponentCast::As<RectTransform>(GetChild(i))) child->SyncTreeUnder(own);
    }
}

// Offsets and copies read the position through here, so a pending outside move is included.
Vector2 RectTransform::anchoredPosition() const {
    Absorb();
    return _anchoredPosition;
}

Vector2 RectTransform::offsetMin() const {
    return RectResolution::OffsetMin(anchoredPosition(), _sizeDelta, _pivot);
}

Vector2 RectTransform::offsetMax() const {
    return RectResolution::OffsetMax(anchoredPosition(), _sizeDelta, _pivot);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // A pending move may be solved through the anchors and pivot, so it is absorbed while they
    // still hold their old values. The other setters keep this order for the same reason.
    Absorb();
    _anchorMin = value;
    Sync();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    Absorb();
    _anchorMax = value;
    Sync();
}

// Sets both anchors with one sync, where two separate calls would also write a position for the
// half-changed pair.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Absorb();
    _anchorMin = min;
    _anchorMax = max;
    Sync();
}

void RectTransform::SetPivot(Vector2 value) {
    Absorb();
    _pivot = value;
    Sync();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    Absorb();
    _anchoredPosition = value;
    Sync();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Absorb();
    _sizeDelta = value;
    Sync();
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Absorb();
    RectResolution::SetOffsetMin(value, _pivot, _anchoredPosition, _sizeDelta);
    Sync();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Absorb();
    RectResolution::SetOffsetMax(value, _pivot, _anchoredPosition, _sizeDelta);
    Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Absorb();
    const int i = static_cast<int>(axis);
    // Parent 200 with anchors 0.25 to 0.75 spans 100, so a size of 150 needs a delta of 50.
    _sizeDelta[i] = RectResolution::SizeDeltaFor(size, ParentRect().size()[i], _anchorMin[i], _anchorMax[i]);
    Sync();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Absorb();
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    _anchorMin[axis] = anchor;
    _anchorMax[axis] = anchor;
    _sizeDelta[axis] = size;
    // Gives the pivot's distance from the edge. Right edge, inset 10, size 100 and pivot 0.5 give
    // -60, so the rectangle spans -110 to -10 from that edge; on the left the same values give 60.
    _anchoredPosition[axis] = end ? -inset - size * (1.0f - _pivot[axis]) : inset + size * _pivot[axis];
    Sync();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // World corners depend on the ancestors' local positions, so those are written first. A call
    // on a const rectangle can therefore change transforms.
    const_cast<RectTransform*>(this)->SyncHierarchy();
    auto corners = GetLocalCorners();
    for (Vector3& corner : corners) corner = TransformPoint(corner);
    return corners;
}

void RectTransform::CopyFrom(const Transform& other) {
    Transform::CopyFrom(other);
    if (const auto* rect = dynamic_cast<const RectTransform*>(&other)) {
        _anchorMin = rect->_anchorMin;
        _anchorMax = rect->_anchorMax;
        _pivot = rect->_pivot;
        _anchoredPosition = rect->anchoredPosition();
        _sizeDelta = rect->_sizeDelta;
        // The remembered write belongs to the state before the copy; comparing against it would
        // take the copied position for an outside move.
        _hasWritten = false;
        return;
    }
    // Not attached yet: the position is taken over at the first read.
    _adoptPosition = true;
    _hasWritten = false;
}

void RectTransform::Visit(Visitor& visitor) {
    Transform::Visit(visitor);
    visitor.Field("anchorMin", _anchorMin);
    visitor.Field("anchorMax", _anchorMax);
    visitor.Field("pivot", _pivot);
    visitor.Field("anchoredPosition", _anchoredPosition);
    visitor.Field("sizeDelta", _sizeDelta);
}

}  // namespace engine
