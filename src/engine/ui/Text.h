#pragma once

#include "engine/ui/TextBase.h"

namespace engine {

// The plain interface text.
class Text : public TextBase {};

}  // namespace engine
