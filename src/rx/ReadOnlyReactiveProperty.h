#pragma once

#include <concepts>
#include <memory>

#include "rx/Observable.h"
#include "rx/detail/SubjectCore.h"
#include "rx/detail/SubjectSurface.h"

namespace rx {

// A read-only view of a reactive property: the current value, and a stream that gives
// each subscriber the current value first and then every change. Copies share the
// property. Main thread only.
template <class T>
class ReadOnlyReactiveProperty : public detail::SubjectSurface<ReadOnlyReactiveProperty<T>, T> {
public:
    const T& Value() const { return _core->value; }

    Observable<T> AsObservable() const {
        return Observable<T>([core = _core](const Observer<T>& o) {
            if (!core->list->TryAdd(o)) {
                o.OnCompleted();
                return Disposable::Empty();
            }
            // Added before the current value goes out, so a change made from inside this
            // delivery reaches the new subscriber too.
            const T current = core->value;
            o.OnNext(current);
            return core->list->Unsubscriber(o);
        });
    }

    bool IsDisposed() const { return this->IsEnded(); }

private:
    friend class detail::SubjectSurface<ReadOnlyReactiveProperty<T>, T>;
    detail::SubjectCore<T>& Observers() const { return *_core->list; }

protected:
    struct Core {
        explicit Core(T v) : value(std::move(v)) {}
        T value;
        std::shared_ptr<detail::SubjectCore<T>> list = std::make_shared<detail::SubjectCore<T>>();
    };

    explicit ReadOnlyReactiveProperty(std::shared_ptr<Core> core) : _core(std::move(core)) {}

    std::shared_ptr<Core> _core;
};

}  // namespace rx
