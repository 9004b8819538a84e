#include "engine/core/Cursor.h"

#include "engine/core/Singletons.h"

namespace engine {

namespace {

struct CursorState {
    bool visible = true;
    bool resetRegistered = false;
};

CursorState& State() {
    static CursorState state;
    if (!state.resetRegistered) {
        state.resetRegistered = true;
        Singletons::RegisterReset([] { State() = CursorState(); });
    }
    return state;
}

}  // namespace

bool Cursor::visible() {
    return State().visible;
}

void Cursor::SetVisible(bool visible) {
    State().visible = visible;
}

}  // namespace engine
