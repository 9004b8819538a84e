#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Moves its object to a target over `Time` seconds.
class VMoveToTargetBehaviour : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> Target;
    bool LookAtNext = false;
    float Time = 1.0f;

    // Does nothing without a target.
    void Play();
    int PlayCount() const { return _plays; }

private:
    int _plays = 0;
};
