#pragma once

#include <exception>
#include <memory>

#include "rx/Observable.h"
#include "rx/detail/SubjectCore.h"
#include "rx/detail/SubjectSurface.h"

namespace rx {

// A hot stream fed by hand. Copies share one subject. After it ends, later subscribers
// receive the end (completion or the error) at once. It may be fed from another thread;
// delivery then happens on that thread (ObserveOnMainThread moves it).
template <class T>
class Subject : public detail::SubjectSurface<Subject<T>, T> {
public:
    Subject() : _core(std::make_shared<detail::SubjectCore<T>>()) {}

    void OnNext(const T& value) const { _core->Next(value); }
    void OnError(std::exception_ptr error) const { _core->End(detail::SubjectCore<T>::NonNull(error)); }
    void OnCompleted() const { _core->End(nullptr); }

    Observable<T> AsObservable() const {
        return Observable<T>([core = _core](const Observer<T>& o) { return core->Subscribe(o); });
    }

    // As an observer of another stream.
    Observer<T> AsObserver() const {
        return Observer<T>([core = _core](const T& v) { core->Next(v); },
                           [core = _core](std::exception_ptr e) { core->End(e); },
                           [core = _core] { core->End(nullptr); });
    }

private:
    friend class detail::SubjectSurface<Subject<T>, T>;
    detail::SubjectCore<T>& Observers() const { return *_core; }

    std::shared_ptr<detail::SubjectCore<T>> _core;
};

}  // namespace rx
