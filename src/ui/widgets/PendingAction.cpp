/*
 * Shares one flag between the object and the handle that clears it.
 */
#include "ui/widgets/PendingAction.h"

rx::Disposable PendingAction::TryStart() {
    if (*_pending) return rx::Disposable();
    *_pending = true;
    return rx::Disposable::Create([pending = _pending] { *pending = false; });
}
