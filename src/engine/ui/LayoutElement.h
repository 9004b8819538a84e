#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// Sizes set on an object for layout, above what its graphics ask for (priority 1). A
// negative size means "not set". An element that ignores layout is left alone by the
// layout group of its parent.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool value) { _ignoreLayout = value; }

    float minWidth() const override { return _minWidth; }
    float minHeight() const override { return _minHeight; }
    float preferredWidth() const override { return _preferredWidth; }
    float preferredHeight() const override { return _preferredHeight; }
    float flexibleWidth() const override { return _flexibleWidth; }
    float flexibleHeight() const override { return _flexibleHeight; }
    int layoutPriority() const override { return _layoutPriority; }

    void SetMinWidth(float value) { _minWidth = value; }
    void SetMinHeight(float value) { _minHeight = value; }
    void SetPreferredWidth(float value) { _preferredWidth = value; }
    void SetPreferredHeight(float value) { _preferredHeight = value; }
    void SetFlexibleWidth(float value) { _flexibleWidth = value; }
    void SetFlexibleHeight(float value) { _flexibleHeight = value; }
    void SetLayoutPriority(int value) { _layoutPriority = value; }

    void Visit(Visitor& visitor) override;

private:
    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    int _layoutPriority = 1;
};

}  // namespace engine
