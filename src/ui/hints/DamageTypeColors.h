#pragma once

#include <string>

#include "engine/core/Object.h"
#include "ui/hints/DamageGradients.h"

// The text colour gradient of each damage element (a data asset).
class DamageTypeColors : public engine::Object {
public:
    DamageTypeColors() : engine::Object(std::string("DamageTypeColors")) {}

    // The content that authors the asset fills these.
    DamageGradients Gradients;
};
