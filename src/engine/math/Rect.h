/*
 * Stores a rectangle as a corner and a signed size, and derives edges, centre and hit tests on
 * demand. The edge getters sort the two ends, so Contains and Overlaps also work with a negative
 * width or height. Position, centre and the normalized conversions read the raw fields and follow
 * the stored direction.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// An axis-aligned 2D rectangle from its lower-left corner (x, y) and its size; viewport
// and pixel rectangles of cameras, interface rectangles.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;
    // The bounds are not sorted: xmin 5 and xmax 2 store a width of -3, though xMin() still
    // answers 2.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // With x = 10 and width = -4 the edges are 6 and 10.
    constexpr float xMin() const { return Mathf::Min(x, x + width); }
    constexpr float yMin() const { return Mathf::Min(y, y + height); }
    constexpr float xMax() const { return Mathf::Max(x, x + width); }
    constexpr float yMax() const { return Mathf::Max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr void SetPosition(Vector2 p) {
        x = p.x;
        y = p.y;
    }
    constexpr void SetSize(Vector2 s) {
        width = s.x;
        height = s.y;
    }
    constexpr void SetCenter(Vector2 c) {
        // Keeps the size and moves the corner.
        x = c.x - width / 2.0f;
        y = c.y - height / 2.0f;
    }

    // The lower and left edges belong to the rectangle, the upper and right ones do not.
    constexpr bool Contains(Vector2 p) const {
        // Rectangles sharing an edge never both claim a point on it, and one with zero width or
        // height contains nothing.
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    constexpr bool Contains(const Vector3& p) const { return Contains(Vector2(p.x, p.y)); }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons: rectangles that merely touch do not overlap.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    // A point given in 0..1 of the rectangle, and back (0 for an empty axis).
    static constexpr Vector2 NormalizedToPoint(const Rect& r, Vector2 normalized) {
        // Not clamped, so 1.5 lands half a width past the far edge.
        return {Mathf::LerpUnclamped(r.x, r.x + r.width, normalized.x),
                Mathf::LerpUnclamped(r.y, r.y + r.height, normalized.y)};
    }
    static constexpr Vector2 PointToNormalized(const Rect& r, Vector2 point) {
        return {Mathf::InverseLerp(r.x, r.x + r.width, point.x),
                Mathf::InverseLerp(r.y, r.y + r.height, point.y)};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        // Compares raw fields exactly; a flipped rectangle covering the same area is not equal.
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

inline constexpr Rect Rect::zero{};

}  // namespace engine
