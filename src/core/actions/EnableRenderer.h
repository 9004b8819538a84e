#pragma once

#include <string>

#include "engine/fsm/FsmEvent.h"
#include "engine/fsm/FsmOwnerDefault.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/FsmTypes.h"
#include "engine/render/Renderer.h"

namespace StateMachineActions {

// Switches a renderer (set directly, or named by `Behaviour` on the target) on or off by
// `Enable` while the state is active; with `ResetOnExit` the opposite on leaving it.
class EnableRenderer : public engine::FsmAction<EnableRenderer> {
public:
    engine::FsmOwnerDefault SceneObject;
    engine::FsmString Behaviour;
    engine::Ref<engine::Renderer> Component;
    engine::FsmBool Enable;
    engine::FsmBool ResetOnExit;

    void Reset() override;
    void OnEnter() override;
    void VisitParameters(engine::FsmParameterVisitor& v) override;
    void OnExit() override;
    std::string ErrorCheck() const override;

private:
    engine::Renderer* Named(const engine::GameObject& target) const;

    engine::Ref<engine::Renderer> componentTarget;
};

}  // namespace StateMachineActions
