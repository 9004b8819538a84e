#pragma once

#include "engine/core/MonoBehaviour.h"

// Scene 0 until the start-up's own first-scene component exists: it only loads "Preloader",
// which is itself a stand-in for now. This is not the start-up sequence.
class FirstSceneStandIn : public engine::MonoBehaviour {
protected:
    void Start() override;
};
