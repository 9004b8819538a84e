#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/fsm/StateMachine.h"

// Fills four array variables of a state machine with the three pets of a battle scene,
// before its first frame.
class FillArrays : public engine::MonoBehaviour {
public:
    engine::Ref<engine::StateMachine> StateMachine;
    engine::Ref<engine::GameObject> Pet0;
    engine::Ref<engine::GameObject> Pet1;
    engine::Ref<engine::GameObject> Pet2;

    std::string _autoAttack = "AutoAttack";
    std::string _ability1;
    std::string _ability2;
    std::string _ability3;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Start() override;
};
