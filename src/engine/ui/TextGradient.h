#pragma once

#include "engine/math/Color.h"

namespace engine {

// A text's colour gradient, one colour per corner of the text.
struct TextGradient {
    Color topLeft = Color::white;
    Color topRight = Color::white;
    Color bottomLeft = Color::white;
    Color bottomRight = Color::white;

    friend bool operator==(const TextGradient&, const TextGradient&) = default;
};

}  // namespace engine
