#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Any callback may destroy what called it, so an object reads nothing of itself after a
// call-out, and a callback reaches its object, only while the object lives. These two say
// it once, so that no callback has to remember it.

// Watches an object across a call-out that may destroy it:
//     const AliveGuard alive(this);
//     _closed.Raise();
//     if (!alive) return;
// A guard of null reads as gone.
class AliveGuard {
public:
    explicit AliveGuard(const Object* object) : _life(object ? object->Life() : nullptr) {}
    explicit AliveGuard(const Object& object) : AliveGuard(&object) {}

    explicit operator bool() const { return _life && _life->alive; }

private:
    std::shared_ptr<detail::ObjectLife> _life;
};

namespace detail {

template <class T, class F>
class WhileAliveCall {
public:
    WhileAliveCall(T* object, F call) : _object(object), _call(std::move(call)) {}

    template <class... Args>
    requires std::invocable<const F&, T&, Args...>
    void operator()(Args&&... args) const {
        static_assert(std::is_void_v<std::invoke_result_t<const F&, T&, Args...>>,
                      "a callback that gives a value must say itself what it gives once its object is gone");
        if (T* object = _object.Get()) std::invoke(_call, *object, std::forward<Args>(args)...);
    }

private:
    Ref<T> _object;
    F _call;
};

}  // namespace detail

// A callback that runs `call(object, args...)` while the object lives and does nothing once
// it is destroyed. `call` is a member function, or a callable taking the object first:
//     button->onClick().AddListener(WhileAlive(this, &Shop::BuyPressed));
//     changed.Add(WhileAlive(this, [index](Shop& me, int count) { me.Show(index, count); }));
// A call that calls out in turn checks with an AliveGuard before it reads the object again.
template <class T, class F>
detail::WhileAliveCall<T, F> WhileAlive(T* object, F call) {
    return detail::WhileAliveCall<T, F>(object, std::move(call));
}

}  // namespace engine
