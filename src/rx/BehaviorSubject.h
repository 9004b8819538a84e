#pragma once

#include <exception>
#include <memory>

#include "rx/Observable.h"
#include "rx/detail/SubjectCore.h"
#include "rx/detail/SubjectSurface.h"

namespace rx {

// Holds a current value: each new subscriber receives it first, then the later ones.
// After the end a subscriber receives only the end. Main thread only.
template <class T>
class BehaviorSubject : public detail::SubjectSurface<BehaviorSubject<T>, T> {
public:
    explicit BehaviorSubject(T initial) : _core(std::make_shared<Core>(std::move(initial))) {}

    T Value() const {
        return _core->list->Locked([this] { return _core->value; });
    }

    void OnNext(const T& value) const {
        if (_core->list->IfRunning([&] { _core->value = value; })) _core->list->Next(value);
    }
    void OnError(std::exception_ptr error) const { _core->list->End(detail::SubjectCore<T>::NonNull(error)); }
    void OnCompleted() const { _core->list->End(nullptr); }

    Observable<T> AsObservable() const {
        return Observable<T>([core = _core](const Observer<T>& o) {
            if (!core->list->TryAdd(o)) {
                core->list->ReplayEnd(o);
                return Disposable::Empty();
            }
            // Added before the current value goes out, so a value set from inside this
            // delivery reaches the new subscriber too.
            o.OnNext(core->list->Locked([&] { return core->value; }));
            return core->list->Unsubscriber(o);
        });
    }

private:
    friend class detail::SubjectSurface<BehaviorSubject<T>, T>;
    detail::SubjectCore<T>& Observers() const { return *_core->list; }

    struct Core {
        explicit Core(T v) : value(std::move(v)) {}
        std::shared_ptr<detail::SubjectCore<T>> list = std::make_shared<detail::SubjectCore<T>>();
        T value;  // guarded by the list's lock
    };
    std::shared_ptr<Core> _core;
};

}  // namespace rx
