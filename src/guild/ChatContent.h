#pragma once

#include "engine/core/Transform.h"

class ChatPresenter;

// The guild chat window as scene content: "Chat" with its window animation (kept when it
// closes), under "Window" the close button, the "Messages" list (its "Content" holding the
// row template "Row": the avatar beside the bubble with nick, role, time and text, or the
// notice strip) with its "Scrollbar", the "New Message" marker, the "Force Down" button,
// and the "Input" field with the "Write Button" laid over it on phones, the "Block Edit Text"
// cover above both and the "Send Button". Made inactive under the parent, as the window
// stack shows it.
class ChatContent {
public:
    static constexpr const char* WINDOW_NAME = "Chat";
    static ChatPresenter* Build(engine::Transform* parent);
};
