#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in one row (or one column) with spacing between them. A group that controls
// its children's size along an axis gives each its layout sizes (growing the flexible
// ones into free space, or every child when forced to expand); otherwise the children
// keep their own size and are only placed.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { _childForceExpandWidth = value; }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { _childForceExpandHeight = value; }
    bool childControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool value) { _childControlWidth = value; }
    bool childControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool value) { _childControlHeight = value; }

    void Visit(Visitor& visitor) override;

protected:
    HorizontalOrVerticalLayoutGroup() = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float _spacing = 0.0f;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
};

}  // namespace engine
