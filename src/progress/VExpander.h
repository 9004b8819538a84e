/*
 * Declares a block whose open state lives in its toggle. The list count drives both the toggle's
 * availability and the number of steps in a fold, so it should match the container's children:
 * those beyond the count are not stepped.
 */
#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Toggle.h"
#include "rx/Disposable.h"
#include "rx/Event.h"

// A block that folds open on its toggle, showing its container's children one after the
// other. A block with nothing to list cannot be opened.
class VExpander : public engine::MonoBehaviour {
public:
    static constexpr int DELAY_EXPAND_EACH_ELEMENT_MS = 8;
    static constexpr engine::Color DISABLED_ARROW_COLOR{0.4f, 0.4f, 0.4f, 1.0f};

    bool Expand() const;
    void SetExpand(bool value);
    bool Interactable() const;
    void SetInteractable(bool value);
    int ListCount() const { return _listCount; }
    void SetListCount(int value);
    void SetName(const std::string& value);
    engine::Transform* Container() const { return _container.Get(); }

    // Raised once the fold has started, not when it has finished.
    const rx::Event<VExpander*>& OnValueChanged() const { return _onValueChanged; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // With force, the look is applied even when the toggle already has the value.
    void ApplyInteractable(bool value, bool force);
    void ValueChange(bool isOn, bool immediately);
    void StepChildren(bool show);

    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::TextBase> _name;
    engine::Ref<engine::Image> _arrow;
    engine::Ref<engine::Toggle> _toggle;
    int _listCount = 0;
    // The fold in progress; disposing it leaves the remaining children as they are.
    rx::Disposable _animation;
    rx::Disposable _toggleChanges;
    rx::Event<VExpander*> _onValueChanged;
};
