#pragma once

#include <string_view>

#include "engine/ui/TextGradient.h"

namespace engine {
class Visitor;
}

// The text colour gradient of healing and of each damage element, as scene content sets them
// on the views that colour numbers by element.
struct DamageGradients {
    engine::TextGradient Healing;
    engine::TextGradient Physical;
    engine::TextGradient Light;
    engine::TextGradient Dark;
    engine::TextGradient Lighting;
    engine::TextGradient Earth;
    engine::TextGradient Air;
    engine::TextGradient Fire;
    engine::TextGradient Water;

    // The element's gradient by its exact name ("Physical" ... "Water"), or null.
    const engine::TextGradient* ForElement(std::string_view element) const;
    // Under the content's field names "_healing", "_physical", ... "_water".
    void Visit(engine::Visitor& visitor);
};
