#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"

// Points the follower beside it at the object found at a full path, once, when it wakes.
class SetAttachToObjectTarget : public engine::MonoBehaviour {
public:
    const std::string& PathToTarget() const { return _pathToTarget; }
    void SetPathToTarget(std::string value) { _pathToTarget = std::move(value); }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    std::string _pathToTarget;
};
