#pragma once

#include "engine/core/MonoBehaviour.h"

// Brings its object in front of its siblings whenever it is enabled.
class SetLastSiblingOnEnable : public engine::MonoBehaviour {
protected:
    void OnEnable() override;
};
