/*
 * Swaps out the held subscription before disposing the old one, so a re-entrant call sees the new
 * state.
 */
#include "rx/SerialDisposable.h"

#include <utility>

namespace rx {

SerialDisposable::~SerialDisposable() {
    Dispose();
}

void SerialDisposable::Set(Disposable disposable) {
    if (_disposed) {
        disposable.Dispose();
        return;
    }
    // Without this, setting the held handle again would dispose the subscription just stored.
    if (!disposable.IsEmpty() && disposable == _current) return;
    Disposable previous = std::exchange(_current, std::move(disposable));
    previous.Dispose();
}

void SerialDisposable::Dispose() {
    if (_disposed) return;
    _disposed = true;
    Disposable current = std::exchange(_current, Disposable());
    current.Dispose();
}

}  // namespace rx
