#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

// Passes the named animation events of its object on to the behaviours of another object: a
// clip's events reach only the animated object, while what drives a stage sits elsewhere
// (on the stage's click area). The names are set before the object wakes.
class AnimationEventRelay : public engine::MonoBehaviour {
public:
    void Configure(engine::GameObject* target, std::vector<std::string> messages);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> _target;
    std::vector<std::string> _messages;
};
