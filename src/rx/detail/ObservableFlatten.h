/*
 * Connects a source stream with further ones: a stream that stops it, inner streams made from its
 * values, a successor, or a replacement after an error. TakeUntil, SelectMany and Catch collect
 * their subscriptions in a CompositeDisposable created per subscriber, so that one returned handle
 * ends them all, including those added later from inside a callback. Concat passes its two streams
 * to the free function.
 */
#pragma once

// Member definitions of rx::Observable: operators over several subscriptions.
// Included by rx/Observable.h only.

#include <memory>

#include "rx/CompositeDisposable.h"

namespace rx {

template <class T>
template <class U>
Observable<T> Observable<T>::TakeUntil(const Observable<U>& other) const {
    return Observable([source = *this, other](const Observer<T>& o) {
        auto subscriptions = std::make_shared<CompositeDisposable>();
        // Subscribed before the source, so if other notifies at once the source is never started.
        // An error of other fails the result, but its completion has no handler and leaves the
        // source running.
        subscriptions->Add(other.Subscribe(Observer<U>(
            [o](const U&) { o.OnCompleted(); }, [o](std::exception_ptr e) { o.OnError(e); }, nullptr)));
        if (!o.IsStopped()) subscriptions->Add(source.Subscribe(detail::Forward(o)));
        return detail::DisposeAllOf(subscriptions);
    });
}

template <class T>
template <class F>
auto Observable<T>::SelectMany(F selector) const
    -> Observable<typename detail::ObservableValue<std::decay_t<std::invoke_result_t<F&, const T&>>>::Type> {
    using Inner = std::decay_t<std::invoke_result_t<F&, const T&>>;
    using R = typename detail::ObservableValue<Inner>::Type;
    return Observable<R>([source = *this, selector = std::move(selector)](const Observer<R>& o) {
        struct State {
            CompositeDisposable subscriptions;
            int active = 1;  // the outer stream plus each running inner one
        };
        auto state = std::make_shared<State>();
        // Shared by the outer stream and the inner ones as their completion handler; whichever
        // finishes last completes the result.
        auto finishOne = [o, state] {
            if (--state->active == 0) o.OnCompleted();
        };
        state->subscriptions.Add(source.Subscribe(Observer<T>(
            [o, state, selector, finishOne](const T& value) mutable {
                Inner inner;
                if (!detail::Guarded(o, [&] { inner = std::invoke(selector, value); })) return;
                // Counted before the inner Subscribe, which may complete at once. Otherwise active
                // would fall from 1 to 0 and end the result while the outer stream still runs.
                // With two inner streams running it is 3, and three completions bring it to 0.
                ++state->active;
                state->subscriptions.Add(
                    inner.Subscribe(Observer<R>([o](const R& r) { o.OnNext(r); },
                                                [o](std::exception_ptr e) { o.OnError(e); }, finishOne)));
            },
            [o](std::exception_ptr e) { o.OnError(e); }, finishOne)));
        return Disposable::Create([state] { state->subscriptions.Dispose(); });
    });
}

template <class T>
Observable<T> Observable<T>::Concat(const Observable& next) const {
    return rx::Concat(std::vector<Observable>{*this, next});
}

template <class T>
template <class E, class F>
Observable<T> Observable<T>::Catch(F handler) const {
    return Observable([source = *this, handler = std::move(handler)](const Observer<T>& o) {
        auto subscriptions = std::make_shared<CompositeDisposable>();
        // The error handler gets a weak reference, so the observer does not keep alive the
        // composite that holds its own subscription.
        std::weak_ptr<CompositeDisposable> weak = subscriptions;
        subscriptions->Add(source.Subscribe(
            Observer<T>([o](const T& v) { o.OnNext(v); },
                        [o, handler, weak](std::exception_ptr error) mutable {
                            Observable<T> replacement;
                            // With E as std::exception_ptr the handler takes any error unopened;
                            // otherwise the error is rethrown to find out whether it matches E.
                            if constexpr (std::is_same_v<E, std::exception_ptr>) {
                                if (!detail::Guarded(o, [&] { replacement = handler(error); })) return;
                            } else {
                                bool caught = false;
                                try {
                                    std::rethrow_exception(error);
                                } catch (const E& e) {
                                    caught = true;
                                    if (!detail::Guarded(o, [&] { replacement = handler(e); })) return;
                                } catch (...) {
                                }
                                // An error of another type goes on unchanged. With E as
                                // std::runtime_error, a std::logic_error lands in the empty catch
                                // and is passed downstream.
                                if (!caught) {
                                    o.OnError(error);
                                    return;
                                }
                            }
                            // The replacement reports straight to o, so an error of its own does
                            // not reach the handler again.
                            Disposable next = replacement.Subscribe(detail::Forward(o));
                            if (auto subs = weak.lock())
                                subs->Add(next);
                            else
                                next.Dispose();
                        },
                        [o] { o.OnCompleted(); })));
        return detail::DisposeAllOf(subscriptions);
    });
}

}  // namespace rx
