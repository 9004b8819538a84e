#pragma once

#include <exception>
#include <memory>
#include <optional>

#include "rx/Observable.h"
#include "rx/detail/SubjectCore.h"
#include "rx/detail/SubjectSurface.h"

namespace rx {

// A one-shot result: keeps the last value and delivers it, followed by completion,
// when it completes; everyone who subscribes later receives the same outcome (the
// value and completion, or the error). It may be completed from another thread.
template <class T>
class AsyncSubject : public detail::SubjectSurface<AsyncSubject<T>, T> {
public:
    AsyncSubject() : _core(std::make_shared<Core>()) {}

    void OnNext(const T& value) const {
        _core->list->IfRunning([&] { _core->last = value; });
    }
    void OnError(std::exception_ptr error) const { _core->list->End(detail::SubjectCore<T>::NonNull(error)); }
    void OnCompleted() const {
        std::shared_ptr<const typename detail::SubjectCore<T>::List> observers;
        if (!_core->list->Close(nullptr, observers) || !observers) return;
        // The value is frozen once closed.
        const std::optional<T> last = _core->Last();
        detail::DeliverToAll(*observers, [&last](const Observer<T>& o) {
            if (last) o.OnNext(*last);
            o.OnCompleted();
        });
    }

    Observable<T> AsObservable() const {
        return Observable<T>([core = _core](const Observer<T>& o) {
            if (core->list->TryAdd(o)) return core->list->Unsubscriber(o);
            if (std::exception_ptr error = core->list->Error()) {
                o.OnError(error);
            } else {
                const std::optional<T> last = core->Last();
                if (last) o.OnNext(*last);
                o.OnCompleted();
            }
            return Disposable::Empty();
        });
    }

private:
    friend class detail::SubjectSurface<AsyncSubject<T>, T>;
    detail::SubjectCore<T>& Observers() const { return *_core->list; }

    struct Core {
        std::shared_ptr<detail::SubjectCore<T>> list = std::make_shared<detail::SubjectCore<T>>();
        std::optional<T> last;  // guarded by the list's lock
        std::optional<T> Last() const {
            return list->Locked([this] { return last; });
        }
    };
    std::shared_ptr<Core> _core;
};

}  // namespace rx
