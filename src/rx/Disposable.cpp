/*
 * Implements handles whose undo action runs at most once, however many copies share the state.
 */
#include "rx/Disposable.h"

namespace rx {

namespace {
class NothingToUndo final : public Disposable::State {
    void OnDispose() override {}
};
}  // namespace

Disposable Disposable::Create(std::function<void()> onDispose) {
    // Calling an empty std::function would throw at disposal.
    if (!onDispose) return Empty();
    return Disposable(std::make_shared<Action<std::function<void()>>>(std::move(onDispose)));
}

Disposable Disposable::Empty() {
    return Disposable(std::make_shared<NothingToUndo>());
}

void Disposable::Dispose() const {
    // The exchange returns the old flag: of two racing threads, one reads false and goes on, the
    // other reads true and returns.
    if (!_state || _state->_disposed.exchange(true, std::memory_order_acq_rel)) return;
    // The action may drop the last handle, this one included.
    std::shared_ptr<State> state = _state;
    state->OnDispose();
}

Disposable Disposable::AddTo(IDisposableOwner& owner) const {
    owner.AddDisposable(*this);
    return *this;
}

bool Disposable::IsDisposed() const {
    return _state && _state->_disposed.load(std::memory_order_acquire);
}

}  // namespace rx
