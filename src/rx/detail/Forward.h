#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "rx/CompositeDisposable.h"
#include "rx/Observer.h"

namespace rx::detail {

// An observer of In that handles values with `onNext` and passes the end on to `out`.
// Once `out` has ended (a source that feeds during its subscription has no handle to
// stop yet), values no longer reach `onNext`.
template <class In, class Out, class N>
Observer<In> Relay(const Observer<Out>& out, N onNext) {
    return Observer<In>(
        [out, onNext = std::move(onNext)](const In& value) mutable {
            if (!out.IsStopped()) onNext(value);
        },
        [out](std::exception_ptr e) { out.OnError(e); }, [out] { out.OnCompleted(); });
}

// An observer that passes everything on to `out`. Needed wherever `out` already has
// its own upstream, since subscribing `out` itself would replace it.
template <class T>
Observer<T> Forward(const Observer<T>& out) {
    return Relay<T>(out, [out](const T& value) { out.OnNext(value); });
}

// Runs `f`; an exception it throws goes to `out` as an error. True when `f` returned.
// A function given to an operator is not called once the operator's output has ended.
template <class Out, class F>
bool Guarded(const Observer<Out>& out, F&& f) {
    if (out.IsStopped()) return false;
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        out.OnError(std::current_exception());
        return false;
    }
}

// The subscriptions of one operator instance, disposed together when its downstream
// ends or is disposed.
inline Disposable DisposeAllOf(const std::shared_ptr<CompositeDisposable>& subscriptions) {
    return Disposable::Create([subscriptions] { subscriptions->Dispose(); });
}

}  // namespace rx::detail
