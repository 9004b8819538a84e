#pragma once

#include "engine/core/MonoBehaviour.h"

// Binds the button on its object to the story dialog player above it, in every copy of a
// template (a listener added in code would stay with the template's own player).
class DialogsNextButton : public engine::MonoBehaviour {
protected:
    void Awake() override;
};
