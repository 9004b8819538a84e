#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"

namespace engine {

// Sizes its own rectangle to what its layout elements ask for (a text's preferred
// size, a layout group's total), per axis.
class ContentSizeFitter : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode) { _horizontalFit = mode; }
    FitMode verticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode) { _verticalFit = mode; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

    void Visit(Visitor& visitor) override;

private:
    void Fit(int axis);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
