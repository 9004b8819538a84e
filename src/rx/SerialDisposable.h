#pragma once

#include "rx/Disposable.h"

namespace rx {

// Holds one subscription at a time: setting a new one disposes the previous one. After
// `Dispose`, whatever is set is disposed at once. Destroying it disposes it.
class SerialDisposable {
public:
    SerialDisposable() = default;
    ~SerialDisposable();
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;

    void Set(Disposable disposable);
    const Disposable& Get() const { return _current; }
    void Dispose();
    bool IsDisposed() const { return _disposed; }

private:
    Disposable _current;
    bool _disposed = false;
};

}  // namespace rx
