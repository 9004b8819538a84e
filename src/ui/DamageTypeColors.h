/*
 * Holds one text gradient per damage element, and one for healing, in a single asset. Content
 * writes the public fields directly, and readers go through the const getters.
 */
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/TextGradient.h"

// The text colour gradient of each damage element (a data asset).
class DamageTypeColors : public engine::Object {
public:
    // The base class receives the type's name as the object's name.
    DamageTypeColors() : engine::Object(std::string("DamageTypeColors")) {}

    // The getters return references into this asset, so a caller that may outlive it must keep a
    // copy.
    const engine::TextGradient& Healing() const { return _healing; }
    const engine::TextGradient& Physical() const { return _physical; }
    const engine::TextGradient& Light() const { return _light; }
    const engine::TextGradient& Dark() const { return _dark; }
    // Separate from Light: this one reads `_lighting`, the other `_light`, so take care not to mix
    // them up.
    const engine::TextGradient& Lighting() const { return _lighting; }
    const engine::TextGradient& Earth() const { return _earth; }
    const engine::TextGradient& Air() const { return _air; }
    const engine::TextGradient& Fire() const { return _fire; }
    const engine::TextGradient& Water() const { return _water; }

    // The content that authors the asset fills these.
    engine::TextGradient _healing;
    engine::TextGradient _physical;
    engine::TextGradient _light;
    engine::TextGradient _dark;
    engine::TextGradient _lighting;
    engine::TextGradient _earth;
    engine::TextGradient _air;
    engine::TextGradient _fire;
    engine::TextGradient _water;
};
