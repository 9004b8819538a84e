#pragma once

#include "engine/core/GameObject.h"

namespace engine {

// A component that can be switched off on its own: OnDisable runs when it is disabled,
// OnEnable when it is enabled again while its game object is active.
class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return _enabled; }

    void Visit(Visitor& visitor) override;

protected:
    Behaviour() = default;

private:
    bool _enabled = true;
};

}  // namespace engine
