#pragma once

namespace engine {

// A component that places or sizes rectangles: layout calls it, parents before
// children, horizontally first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;

    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

}  // namespace engine
