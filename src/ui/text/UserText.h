#pragma once

#include <string>

#include "engine/ui/TextBase.h"

// Text a player wrote (a nick, a message the server relays) goes on a label as it is: the
// label stops reading rich-text tags, so "<size=300>x" shows those characters instead of
// changing the window. A null label shows nothing.
class UserText {
public:
    static void Show(engine::TextBase* label, const std::string& text);
};
