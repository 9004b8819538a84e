/*
 * Derives a stream from a single source by placing an observer between it and the downstream one.
 * Nothing runs until a subscription is made, and counters, flags and copies of the callables are
 * created inside the subscribing lambda, so subscribers do not share them. User callables run
 * through detail::Guarded, and a false result from it means that the current notification is not
 * passed on. Operators that end early complete the downstream observer themselves.
 */
#pragma once

// Member definitions of rx::Observable: one-stream transformations. Included by
// rx/Observable.h only.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "rx/EmptySequenceException.h"

namespace rx {

template <class T>
template <class F>
auto Observable<T>::Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    // The selector is copied from the const capture for each subscription, and the inner lambda is
    // mutable so that a callable with changing state can be used.
    return Observable<R>([source = *this, selector = std::move(selector)](const Observer<R>& o) {
        return source.Subscribe(detail::Relay<T>(o, [o, selector](const T& value) mutable {
            std::optional<R> result;
            if (detail::Guarded(o, [&] { result.emplace(std::invoke(selector, value)); })) o.OnNext(*result);
        }));
    });
}

template <class T>
template <class P>
Observable<T> Observable<T>::Where(P predicate) const {
    return Observable([source = *this, predicate = std::move(predicate)](const Observer<T>& o) {
        return source.Subscribe(detail::Relay<T>(o, [o, predicate](const T& value) mutable {
            bool pass = false;
            // Guarded has to come first, as it is the call that fills pass.
            if (detail::Guarded(o, [&] { pass = std::invoke(predicate, value); }) && pass) o.OnNext(value);
        }));
    });
}

template <class T>
Observable<T> Observable<T>::First() const {
    return Observable([source = *this](const Observer<T>& o) {
        // Marked before delivery: the delivery may feed the source again.
        auto done = std::make_shared<bool>(false);
        // Uses a full observer because completion needs its own meaning here: a source that ends
        // without a value gives an EmptySequenceException instead of an empty result.
        return source.Subscribe(Observer<T>(
            [o, done](const T& value) {
                if (std::exchange(*done, true)) return;
                o.OnNext(value);
                o.OnCompleted();
            },
            [o](std::exception_ptr e) { o.OnError(e); },
            [o] { o.OnError(std::make_exception_ptr(EmptySequenceException())); }));
    });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    // Nothing to take, so the source is not even subscribed.
    if (count <= 0) return Empty();
    return Observable([source = *this, count](const Observer<T>& o) {
        // With count 2, the first value leaves 1 and the second leaves 0, is delivered and
        // completes the result. A value arriving during that second delivery finds 0 and is
        // dropped.
        auto remaining = std::make_shared<int>(count);
        return source.Subscribe(detail::Relay<T>(o, [o, remaining](const T& value) {
            if (*remaining <= 0) return;
            // Counted before delivery: the delivery may feed the source again.
            const bool last = --*remaining == 0;
            o.OnNext(value);
            if (last) o.OnCompleted();
        }));
    });
}

template <class T>
template <class P>
Observable<T> Observable<T>::TakeWhile(P predicate) const {
    return Observable([source = *this, predicate = std::move(predicate)](const Observer<T>& o) {
        return source.Subscribe(detail::Relay<T>(o, [o, predicate](const T& value) mutable {
            bool keep = false;
            if (!detail::Guarded(o, [&] { keep = std::invoke(predicate, value); })) return;
            // The first value that fails the test is not delivered. For 1, 2, 5, 1 with a test for
            // less than 3, the result is 1, 2 and the end.
            if (keep)
                o.OnNext(value);
            else
                o.OnCompleted();
        }));
    });
}

template <class T>
template <class P>
Observable<T> Observable<T>::SkipWhile(P predicate) const {
    return Observable([source = *this, predicate = std::move(predicate)](const Observer<T>& o) {
        return source.Subscribe(detail::Relay<T>(o, [o, predicate, skipping = true](const T& value) mutable {
            // Once a value fails the predicate, skipping stays false and the predicate is not
            // called again. For 1, 2, 5, 1 with a test for less than 3, the result is 5, 1.
            if (skipping) {
                if (!detail::Guarded(o, [&] { skipping = std::invoke(predicate, value); })) return;
                if (skipping) return;
            }
            o.OnNext(value);
        }));
    });
}

template <class T>
Observable<T> Observable<T>::Do(NextFn onNext, ErrorFn onError, CompletedFn onCompleted) const {
    return Observable([source = *this, onNext = std::move(onNext), onError = std::move(onError),
                       onCompleted = std::move(onCompleted)](const Observer<T>& o) {
        // A callback runs before its notification goes downstream, and an empty one is passed
        // over. If a callback throws, the notification it was given is held back, and this
        // includes the original error in the onError case.
        return source.Subscribe(Observer<T>(
            [o, onNext](const T& value) {
                if (!onNext || detail::Guarded(o, [&] { onNext(value); })) o.OnNext(value);
            },
            [o, onError](std::exception_ptr e) {
                if (!onError || detail::Guarded(o, [&] { onError(e); })) o.OnError(e);
            },
            [o, onCompleted] {
                if (!onCompleted || detail::Guarded(o, [&] { onCompleted(); })) o.OnCompleted();
            }));
    });
}

template <class T>
Observable<T> Observable<T>::Finally(std::function<void()> action) const {
    return Observable([source = *this, action = std::move(action)](const Observer<T>& o) {
        // One action per subscription, shared by the copies of runOnce in the catch block and in
        // the returned handle.
        auto pending = std::make_shared<std::function<void()>>(action);
        auto runOnce = [pending] {
            // Taken out and cleared before the call, so a second disposal, or one made from within
            // the action, finds nothing to run. The explicit null is needed because a moved-from
            // std::function has an unspecified state.
            auto f = std::move(*pending);
            *pending = nullptr;
            if (f) f();
        };
        // The end reaches the downstream first; its own clean-up then disposes the
        // subscription below, which runs the action. Disposal before the end runs it too.
        // An error rethrown to a subscriber without a handler leaves before any handle
        // exists, so the action runs on the way out.
        Disposable subscription;
        try {
            subscription = source.Subscribe(detail::Forward(o));
        } catch (...) {
            runOnce();
            throw;
        }
        // The source is disposed first, so the action runs after the subscription has been
        // released.
        return Disposable::Create([subscription, runOnce] {
            subscription.Dispose();
            runOnce();
        });
    });
}

template <class T>
Observable<T> Observable<T>::AsObservable() const {
    // The result is a new Observable that reaches the source through a captured copy and relays
    // its notifications unchanged.
    return Observable(
        [source = *this](const Observer<T>& o) { return source.Subscribe(detail::Forward(o)); });
}

template <class T>
Observable<Unit> Observable<T>::AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
}

}  // namespace rx
