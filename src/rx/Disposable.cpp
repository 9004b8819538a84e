#include "rx/Disposable.h"

namespace rx {

Disposable Disposable::Create(std::function<void()> onDispose) {
    Disposable d;
    d._state = std::make_shared<State>();
    d._state->onDispose = std::move(onDispose);
    return d;
}

void Disposable::Dispose() const {
    if (!_state || _state->disposed.exchange(true, std::memory_order_acq_rel)) return;
    // Move out first: the action may drop the last reference to whatever owns it.
    auto action = std::move(_state->onDispose);
    _state->onDispose = nullptr;
    if (action) action();
}

Disposable Disposable::AddTo(IDisposableOwner& owner) const {
    owner.AddDisposable(*this);
    return *this;
}

bool Disposable::IsDisposed() const {
    return _state && _state->disposed.load(std::memory_order_acquire);
}

}  // namespace rx
