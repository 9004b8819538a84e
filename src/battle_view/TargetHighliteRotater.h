#pragma once

#include "engine/core/MonoBehaviour.h"

// Keeps a marker facing the main camera, turning only about the vertical axis.
class TargetHighliteRotater : public engine::MonoBehaviour {
protected:
    void Update() override;
};
