#pragma once

// rx::Observable::Share. Included by rx/Observable.h only.

#include <memory>
#include <utility>

#include "rx/detail/SubjectCore.h"

namespace rx {

template <class T>
Observable<T> Observable<T>::Share() const {
    struct State {
        Observable<T> source;
        std::shared_ptr<detail::SubjectCore<T>> subject = std::make_shared<detail::SubjectCore<T>>();
        int subscribers = 0;
        Disposable connection;
    };
    auto state = std::make_shared<State>();
    state->source = *this;
    return Observable([state](const Observer<T>& o) {
        auto subject = state->subject;
        if (!subject->TryAdd(o)) {
            subject->ReplayEnd(o);
            return Disposable::Empty();
        }
        Disposable remove = subject->Unsubscriber(o);
        if (++state->subscribers == 1) {
            state->connection = state->source.Subscribe(Observer<T>(
                [subject](const T& v) { subject->Next(v); },
                [subject](std::exception_ptr e) { subject->End(e); }, [subject] { subject->End(nullptr); }));
        }
        return Disposable::Create([state, remove] {
            remove.Dispose();
            if (--state->subscribers == 0) std::exchange(state->connection, Disposable()).Dispose();
        });
    });
}

}  // namespace rx
