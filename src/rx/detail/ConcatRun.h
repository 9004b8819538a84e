#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "rx/Disposable.h"
#include "rx/Observer.h"

namespace rx {
template <class T>
class Observable;
}

namespace rx::detail {

// One subscription to a list of streams played one after another. A stream that
// completes while it is being subscribed (the usual case for cold ones) only marks the
// next step; the loop in Advance takes it, so a long list never nests subscriptions.
template <class T>
class ConcatRun : public std::enable_shared_from_this<ConcatRun<T>> {
public:
    explicit ConcatRun(std::shared_ptr<const std::vector<Observable<T>>> sources)
        : _sources(std::move(sources)) {}

    // Subscribes the next stream, or completes `out` after the last one.
    void Advance(const Observer<T>& out) {
        if (_advancing) {
            _pending = true;
            return;
        }
        _advancing = true;
        do {
            _pending = false;
            if (_disposed || out.IsStopped()) break;
            if (_next == _sources->size()) {
                out.OnCompleted();
                break;
            }
            const Observable<T>& source = (*_sources)[_next++];
            auto self = this->shared_from_this();
            Disposable current = source.Subscribe(Observer<T>([out](const T& v) { out.OnNext(v); },
                                                              [out](std::exception_ptr e) { out.OnError(e); },
                                                              [out, self] { self->Advance(out); }));
            if (_disposed)
                current.Dispose();
            else
                _current = current;
        } while (_pending);
        _advancing = false;
    }

    void Dispose() {
        _disposed = true;
        Disposable current = std::move(_current);
        _current = Disposable();
        current.Dispose();
    }

private:
    std::shared_ptr<const std::vector<Observable<T>>> _sources;
    std::size_t _next = 0;
    Disposable _current;
    bool _advancing = false;
    bool _pending = false;
    bool _disposed = false;
};

}  // namespace rx::detail
