#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "rx/Disposable.h"
#include "rx/MainThreadScheduler.h"
#include "rx/Observer.h"
#include "rx/Unit.h"
#include "rx/detail/Forward.h"
#include "rx/detail/SubscribeSource.h"

namespace rx {

template <class T>
class Observable;

namespace detail {
template <class X>
struct ObservableValue;
template <class U>
struct ObservableValue<Observable<U>> {
    using Type = U;
};
}  // namespace detail

// A stream of values of T that ends with at most one error or completion. Cold: each
// subscription runs the source anew (subjects are the hot ones). Copies share the
// source. Everything runs on the main thread unless the source is fed elsewhere; see
// ObserveOnMainThread.
template <class T>
class Observable {
public:
    using ValueType = T;
    using SubscribeFn = std::function<Disposable(const Observer<T>&)>;
    using NextFn = typename Observer<T>::NextFn;
    using ErrorFn = typename Observer<T>::ErrorFn;
    using CompletedFn = typename Observer<T>::CompletedFn;

    // An unset stream; subscribing to it is a programming error (std::logic_error).
    Observable() = default;
    explicit Observable(SubscribeFn subscribe)
        : _subscribe(
              std::make_shared<const detail::SubscribeFunction<T, SubscribeFn>>(std::move(subscribe))) {}
    // A function object is kept in the stream's shared state itself: one allocation.
    template <class F>
    requires(detail::SubscribeCallable<F, T> && !std::same_as<F, SubscribeFn>)
    explicit Observable(F subscribe)
        : _subscribe(std::make_shared<const detail::SubscribeFunction<T, F>>(std::move(subscribe))) {}

    // --- Factories ---
    // `subscribe` feeds the observer and returns what undoes the subscription. An
    // exception it throws reaches the caller of Subscribe.
    static Observable Create(SubscribeFn subscribe) { return Observable(std::move(subscribe)); }
    template <class F>
    requires(detail::SubscribeCallable<F, T> && !std::same_as<F, SubscribeFn>)
    static Observable Create(F subscribe) {
        return Observable(std::move(subscribe));
    }
    // Runs the factory at each subscription; its exception becomes the stream's error.
    static Observable Defer(std::function<Observable()> factory);
    static Observable Return(T value);
    static Observable Throw(std::exception_ptr error);
    template <class E>
    requires(!std::same_as<std::decay_t<E>, std::exception_ptr>) static Observable Throw(E error) {
        return Throw(std::make_exception_ptr(std::move(error)));
    }
    static Observable Empty();
    static Observable Never();
    // A stream over a C#-style event: `addHandler` attaches a handler and returns what
    // detaches it.
    static Observable FromEvent(std::function<Disposable(std::function<void(const T&)>)> addHandler);

    // --- Subscription ---
    Disposable Subscribe(const Observer<T>& observer) const;
    // A missing onError rethrows the error from wherever it is delivered.
    Disposable Subscribe(NextFn onNext = nullptr, ErrorFn onError = nullptr,
                         CompletedFn onCompleted = nullptr) const {
        return Subscribe(Observer<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    bool IsSet() const { return static_cast<bool>(_subscribe); }

    // --- Operators. A function passed in that throws ends the stream with that error. ---
    template <class F>
    auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>>;
    template <class P>
    Observable Where(P predicate) const;
    // The first value, then completion; EmptySequenceException if there is none.
    Observable First() const;
    Observable Take(int count) const;
    template <class P>
    Observable TakeWhile(P predicate) const;
    template <class P>
    Observable SkipWhile(P predicate) const;
    // Completes at the other stream's first value; its error fails this one.
    template <class U>
    Observable TakeUntil(const Observable<U>& other) const;
    // Maps each value to a stream and merges them; ends when this and every inner ended.
    template <class F>
    auto SelectMany(F selector) const -> Observable<
        typename detail::ObservableValue<std::decay_t<std::invoke_result_t<F&, const T&>>>::Type>;
    Observable Concat(const Observable& next) const;
    Observable Merge(const Observable& other) const;
    // Follows whichever of the two notifies first (a value, an error or completion).
    Observable Amb(const Observable& other) const;
    // Pairs values by position; ends once one side ended and has nothing left to pair.
    template <class U, class F>
    auto Zip(const Observable<U>& other, F combine) const
        -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>>;
    // After both sides have a value, each new value gives combine(latest, latest); ends
    // when both ended.
    template <class U, class F>
    auto CombineLatest(const Observable<U>& other, F combine) const
        -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>>;
    // Side effects before each notification passes on.
    Observable Do(NextFn onNext, ErrorFn onError = nullptr, CompletedFn onCompleted = nullptr) const;
    // Runs once after completion, after an error, or on disposal, whichever comes first.
    Observable Finally(std::function<void()> action) const;
    // Replaces an error of type E (or derived) by the stream the handler returns; other
    // errors pass. E = std::exception_ptr catches everything and hands over the pointer.
    template <class E = std::exception, class F>
    Observable Catch(F handler) const;

    // --- Time (on rx::MainThread()) ---
    // Shifts values and completion by `seconds`; an error passes at once.
    Observable Delay(double seconds, TimeKind kind = TimeKind::Scaled) const;
    // Fails with TimeoutException when no value comes within `seconds` of the
    // subscription or of the previous value.
    Observable Timeout(double seconds, TimeKind kind = TimeKind::Scaled) const;
    // Moves every notification to the main thread through Post, in order.
    Observable ObserveOnMainThread() const;

    // --- Sharing and views ---
    // One subscription to this stream shared by all current subscribers; made with the
    // first subscriber, undone with the last. Subscribers after the end get the end.
    Observable Share() const;
    Observable AsObservable() const;
    Observable<Unit> AsUnitObservable() const;

private:
    std::shared_ptr<const detail::SubscribeSource<T>> _subscribe;
};

template <class T>
Disposable Observable<T>::Subscribe(const Observer<T>& observer) const {
    // A local reference: the subscription may replace the last copy of this stream.
    auto subscribe = _subscribe;
    if (!subscribe) throw std::logic_error("rx: subscribe to an unset observable");
    observer.SetUpstream(subscribe->Subscribe(observer));
    return observer.AsDisposable();
}

template <class T>
Observable<T> Observable<T>::Defer(std::function<Observable()> factory) {
    return Observable([factory = std::move(factory)](const Observer<T>& o) {
        Observable source;
        try {
            source = factory();
        } catch (...) {
            o.OnError(std::current_exception());
            return Disposable::Empty();
        }
        return source.Subscribe(detail::Forward(o));
    });
}

template <class T>
Observable<T> Observable<T>::Return(T value) {
    return Observable([value = std::move(value)](const Observer<T>& o) {
        o.OnNext(value);
        o.OnCompleted();
        return Disposable::Empty();
    });
}

template <class T>
Observable<T> Observable<T>::Throw(std::exception_ptr error) {
    return Observable([error](const Observer<T>& o) {
        o.OnError(error);
        return Disposable::Empty();
    });
}

template <class T>
Observable<T> Observable<T>::Empty() {
    return Observable([](const Observer<T>& o) {
        o.OnCompleted();
        return Disposable::Empty();
    });
}

template <class T>
Observable<T> Observable<T>::Never() {
    return Observable([](const Observer<T>&) { return Disposable::Empty(); });
}

template <class T>
Observable<T> Observable<T>::FromEvent(std::function<Disposable(std::function<void(const T&)>)> addHandler) {
    return Observable([addHandler = std::move(addHandler)](const Observer<T>& o) {
        return addHandler([o](const T& value) { o.OnNext(value); });
    });
}

}  // namespace rx

#include "rx/detail/ObservableCombine.h"
#include "rx/detail/ObservableFlatten.h"
#include "rx/detail/ObservableShare.h"
#include "rx/detail/ObservableTime.h"
#include "rx/detail/ObservableTransform.h"
