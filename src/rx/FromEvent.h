#pragma once

#include <tuple>
#include <type_traits>

#include "rx/Event.h"
#include "rx/Observable.h"

namespace rx {

namespace detail {
template <class... Args>
struct EventValue {
    using Type = std::tuple<std::decay_t<Args>...>;
};
template <>
struct EventValue<> {
    using Type = Unit;
};
template <class A>
struct EventValue<A> {
    using Type = std::decay_t<A>;
};
}  // namespace detail

// A stream of an event's raises: Unit for an event without arguments, the argument for
// one, a tuple for several. Each subscription adds a handler; disposing removes it. The
// stream holds the event weakly: once the event is gone, nothing more arrives.
template <class... Args>
Observable<typename detail::EventValue<Args...>::Type> FromEvent(const Event<Args...>& event) {
    using T = typename detail::EventValue<Args...>::Type;
    return Observable<T>([adder = event.Adder()](const Observer<T>& o) {
        return adder([o](Args... args) {
            if constexpr (sizeof...(Args) == 0)
                o.OnNext(Unit{});
            else if constexpr (sizeof...(Args) == 1)
                o.OnNext(args...);
            else
                o.OnNext(T(args...));
        });
    });
}

}  // namespace rx
