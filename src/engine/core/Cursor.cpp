/*
 * Keeps one visibility flag, true at first, in resettable state that the getter and the setter
 * both reach through State().
 */
#include "engine/core/Cursor.h"

#include "engine/core/Singletons.h"

namespace engine {

namespace {

struct CursorState {
    bool visible = true;
};

CursorState& State() {
    return ResettableState<CursorState>();
}

}  // namespace

bool Cursor::visible() {
    return State().visible;
}

void Cursor::SetVisible(bool visible) {
    State().visible = visible;
}

}  // namespace engine
