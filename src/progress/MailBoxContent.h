#pragma once

#include "engine/core/Transform.h"

class CMailBox;

// The mailbox as scene content: the window with its open and close animation, the rows'
// "Grid" holding the row template and the rows' toggle group, the no-mail label, the detail
// panel "Panels/Right" (the kind icon, subject and date, and a scroll of the text and the
// attachments), the action button (take, delete) and the help and close buttons; the view
// and the controller on the window's object. Made inactive under the parent, where it stays:
// the window manager shows and hides it.
class MailBoxContent {
public:
    static CMailBox* Build(engine::Transform* parent);
};
