#pragma once

#include <string>

#include "engine/ui/TextBase.h"

// Text that a player typed (a nick, a message) shown as typed: the label stops reading
// rich-text tags, so "<size=300>x" cannot restyle the window around it.
class PlainText {
public:
    // Nothing for an absent label.
    static void Show(engine::TextBase* label, std::string text);
};
