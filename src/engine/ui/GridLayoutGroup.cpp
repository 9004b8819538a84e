/*
 * Lays children out in a grid of equal cells. The horizontal and vertical input passes report the
 * space needed, and SetCellsAlongAxis then sizes the children on axis 0 and places them on axis 1.
 * Column and row counts come from the fixed constraint or, without one, from how many cells fit
 * the rectangle. Because the row count can depend on the actual width, the width has to be settled
 * before the vertical input is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Visitor.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Division rounded up: 7 children in rows of 3 need 3 rows. The sum is taken as long long because
// `b` can be INT_MAX, which would overflow an int. A divisor of zero or less gives `a` back.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : static_cast<int>((static_cast<long long>(a) + b - 1) / b);
}

}  // namespace

int GridLayoutGroup::CellsThatFit(float space, int axis) const {
    const float step = _cellSize[axis] + _spacing[axis];
    // Cells that take up no room fit without limit, and the division below is avoided.
    if (step <= 0.0f) return INT_MAX;
    const float padding =
        static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    // n cells have only n - 1 gaps, so one spacing is added before dividing: width 320 without
    // padding, cells of 100 and spacing 10 give 330 / 110 = 3. The small extra keeps rounding
    // error from losing a cell that fits exactly.
    const float fit = std::floor((space - padding + _spacing[axis] + 0.001f) / step);
    // A huge space fits as many as an int counts; NaN (no space known) fits one.
    return fit >= static_cast<float>(INT_MAX) ? INT_MAX : std::max(1, Mathf::TruncateToInt(fit));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 1;
    int preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        // Without a constraint the grid prefers to be about square, so 10 children ask for 4
        // columns, while the minimum stays at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float h = static_cast<float>(padding().horizontal());
    // Each column is counted with a gap and the surplus one is taken off: 3 columns of 100 with
    // spacing 10 give 330 - 10 = 320, plus padding.
    SetLayoutInputForAxis(h + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                          h + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x,
                          -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int minRows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        const RectTransform* self = rectTransform();
        // Uses the rectangle's present width: if 3 columns fit, 10 children need 4 rows. With no
        // rectangle the width counts as 0.
        const int columns = CellsThatFit(self ? self->rect().width : 0.0f, 0);
        minRows = CeilDiv(count, columns);
    }
    const float space = static_cast<float>(padding().vertical()) +
                        (_cellSize.y + _spacing.y) * static_cast<float>(minRows) - _spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    if (axis == 0) {
        // Sizes first; positions need both axes and come with the vertical pass.
        for (RectTransform* child : children) {
            child->SetAnchors(Vector2::up, Vector2::up);
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    const RectTransform* self = rectTransform();
    // Besides saving work, the empty check keeps `count` at 1 or more, which the clamps below need
    // for their upper bound.
    if (!self || children.empty()) return;
    const int count = static_cast<int>(children.size());
    const Rect r = self->rect();
    int columns = 1;
    int rows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        columns = _constraintCount;
        if (count > columns) rows = CeilDiv(count, columns);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = _constraintCount;
        if (count > rows) columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(r.width, 0);
        rows = CellsThatFit(r.height, 1);
    }
    // The corner's value holds two flips: its remainder by 2 mirrors columns and its half mirrors
    // rows, so 3 mirrors both.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int cellsPerMainAxis = 0;
    int actualColumns = 0;
    int actualRows = 0;
    if (_startAxis == Axis::Horizontal) {
        // Cells per line is a divisor below, so it must be at least 1; CellsThatFit returns no
        // less.
        cellsPerMainAxis = columns;
        // Counts are cut to the cells really used, so alignment works on the occupied block. Five
        // children with room for 3 columns and 9 rows occupy 3 by 2.
        actualColumns = std::clamp(columns, 1, count);
        actualRows = std::clamp(rows, 1, CeilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = rows;
        actualRows = std::clamp(rows, 1, count);
        actualColumns = std::clamp(columns, 1, CeilDiv(count, cellsPerMainAxis));
    }
    const Vector2 required(
        static_cast<float>(actualColumns) * _cellSize.x + static_cast<float>(actualColumns - 1) * _spacing.x,
        static_cast<float>(actualRows) * _cellSize.y + static_cast<float>(actualRows - 1) * _spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        // With 3 cells per row, child 3 lands at column 0, row 1; mirrored columns then move it to
        // column 2.
        int x = _startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int y = _startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        if (cornerX == 1) x = actualColumns - 1 - x;
        if (cornerY == 1) y = actualRows - 1 - y;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0,
                          start.x + (_cellSize.x + _spacing.x) * static_cast<float>(x), _cellSize.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1,
                          start.y + (_cellSize.y + _spacing.y) * static_cast<float>(y), _cellSize.y);
    }
}

void GridLayoutGroup::Visit(Visitor& visitor) {
    LayoutGroup::Visit(visitor);
    visitor.Field("cellSize", _cellSize);
    visitor.Field("spacing", _spacing);
    visitor.Field("startCorner", _startCorner);
    visitor.Field("startAxis", _startAxis);
    visitor.Field("constraint", _constraint);
    visitor.Field("constraintCount", _constraintCount);
}

}  // namespace engine
