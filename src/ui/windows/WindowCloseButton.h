#pragma once

#include "engine/core/MonoBehaviour.h"

// The close button of a window: a press closes the window the button lies in. It binds
// itself when it wakes, so each copy of a window template closes its own copy (a listener
// added to the template's button in code would stay with the template).
class WindowCloseButton : public engine::MonoBehaviour {
protected:
    void Awake() override;
};
