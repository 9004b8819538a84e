#pragma once

#include "engine/ui/TextBase.h"

namespace engine {

// The text of the rich-text package: the same state as a plain text, a separate
// component type because views hold one of each kind.
class RichText : public TextBase {};

}  // namespace engine
