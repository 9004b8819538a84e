#pragma once

#include "engine/core/MonoBehaviour.h"

// The camera's orbit control. While locked it neither follows input nor moves; the orbit
// itself belongs to the barrack's 3D preview, this is what the foundation switches.
class CameraOrbit : public engine::MonoBehaviour {
public:
    bool IsLocked = false;
};
