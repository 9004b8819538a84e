#pragma once

#include <type_traits>
#include <utility>

#include "rx/Disposable.h"
#include "rx/Observer.h"

namespace rx::detail {

// What subscribing to a stream runs, with the subscribe function kept in place, so that
// making a stream costs one allocation whatever the function holds.
template <class T>
class SubscribeSource {
public:
    SubscribeSource() = default;
    SubscribeSource(const SubscribeSource&) = delete;
    SubscribeSource& operator=(const SubscribeSource&) = delete;
    virtual ~SubscribeSource() = default;

    virtual Disposable Subscribe(const Observer<T>& observer) const = 0;
};

template <class T, class F>
class SubscribeFunction final : public SubscribeSource<T> {
public:
    explicit SubscribeFunction(F subscribe) : _subscribe(std::move(subscribe)) {}

    Disposable Subscribe(const Observer<T>& observer) const override { return _subscribe(observer); }

private:
    // A stream is shared and const, yet a subscribe function may keep state of its own,
    // as it could through a std::function.
    mutable F _subscribe;
};

// A function object that can subscribe an observer of T.
template <class F, class T>
concept SubscribeCallable = std::is_class_v<F> && std::is_invocable_r_v<Disposable, F&, const Observer<T>&>;

}  // namespace rx::detail
