#pragma once

// rx::Observable::Share. Included by rx/Observable.h only.

#include <memory>
#include <utility>

#include "rx/detail/SubjectCore.h"

namespace rx {

template <class T>
Observable<T> Observable<T>::Share() const {
    // The subscriber count and the source subscription live apart from the source and the
    // inner subject: a subscription handle holds only them, so a hot source never ends up
    // owning itself through its subscribers.
    struct Connection {
        int subscribers = 0;
        Disposable source;
    };
    auto subject = std::make_shared<detail::SubjectCore<T>>();
    auto connection = std::make_shared<Connection>();
    return Observable([source = *this, subject, connection](const Observer<T>& o) {
        if (!subject->TryAdd(o)) {
            subject->ReplayEnd(o);
            return Disposable::Empty();
        }
        Disposable remove = subject->Unsubscriber(o);
        if (++connection->subscribers == 1) {
            connection->source = source.Subscribe(Observer<T>(
                [subject](const T& v) { subject->Next(v); },
                [subject](std::exception_ptr e) { subject->End(e); }, [subject] { subject->End(nullptr); }));
        }
        return Disposable::Create([connection, remove] {
            remove.Dispose();
            if (--connection->subscribers == 0) std::exchange(connection->source, Disposable()).Dispose();
        });
    });
}

}  // namespace rx
