#pragma once

#include <array>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The transform of an interface object: a rectangle placed within its parent's
// rectangle by anchors, pivot, anchored position and size delta (RectResolution has the
// maths). The anchored position is what it keeps: when the parent's rectangle changes,
// the local position follows. A move made through the plain transform (a local position
// tween, a re-parent that keeps the world position) is taken into the anchored position
// the next time the rectangle is read or synchronised.
//
// A rectangle whose parent is not a RectTransform resolves against an empty parent
// rectangle; a root canvas sizes its own rectangle from the screen.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    // The pivot moves the rectangle around the anchored position (as setting it does
    // in the usual editor's raw mode).
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Gives the rectangle `size` on one axis with its current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one parent edge, `inset` away from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in its own space (relative to its pivot), resolved now.
    Rect rect() const;
    // The parent's rectangle (empty when the parent is not an interface rectangle).
    Rect ParentRect() const;
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Writes the resolved local position into the transform (the ancestors' first, so
    // that world positions read afterwards are right).
    void SyncHierarchy();
    // This rectangle and every interface rectangle below it.
    void SyncTree();
    // Synchronises against a parent rectangle the caller already resolved (a walk down
    // the tree); returns this rectangle.
    Rect SyncUnder(const Rect& parentRect);

    void Visit(Visitor& visitor) override;

protected:
    void CopyFrom(const Transform& other) override;

private:
    RectTransform* ParentRectTransform() const;
    // Takes a move made through the plain transform into the anchored position.
    void Absorb() const;
    void Sync();
    void SyncTreeUnder(const Rect& parentRect);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    mutable Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};

    // What the last synchronisation wrote, and under which parent.
    mutable Vector3 _written;
    mutable Ref<Transform> _writtenParent;
    mutable bool _hasWritten = false;
    mutable bool _adoptPosition = false;
};

}  // namespace engine
