#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a grid of equal cells, filled row by row (or column by column) from a
// start corner. The column (or row) count is fixed by the constraint, or, when
// flexible, as many cells as fit the rectangle's width.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    Corner startCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) { _startCorner = corner; }
    Axis startAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis) { _startAxis = axis; }
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { _constraint = constraint; }
    int constraintCount() const { return _constraintCount; }
    // At least 1.
    void SetConstraintCount(int count) { _constraintCount = count < 1 ? 1 : count; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    void Visit(Visitor& visitor) override;

private:
    void SetCellsAlongAxis(int axis);
    // How many cells of the cell size fit `space` on an axis (at least 1).
    int CellsThatFit(float space, int axis) const;

    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
