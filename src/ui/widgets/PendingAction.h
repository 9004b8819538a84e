#pragma once

#include <memory>

#include "rx/Disposable.h"

// One action at a time: a press that would start another while one is out is ignored.
// An action is out from its start until its handle is disposed; a handle disposed again,
// or after this object is gone, changes nothing.
class PendingAction {
public:
    // Starts an action and answers the handle that ends it; when one is out already, an
    // empty handle (IsEmpty) and nothing starts.
    rx::Disposable TryStart();
    bool IsPending() const { return *_pending; }

private:
    std::shared_ptr<bool> _pending = std::make_shared<bool>(false);
};
