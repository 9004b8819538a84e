#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/MissingReferenceException.h"
#include "engine/core/Object.h"

namespace engine {

// A handle to an engine object that reads as null once the object is destroyed, so a
// stale reference is a checked null, never a dangling pointer. Main thread only; another
// thread may carry a Ref but reads it only after posting back.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _life(object ? object->Life() : nullptr) {}
    Ref(T& object) : Ref(&object) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _object(other._object), _life(other._life) {}

    // The object, or null once it is destroyed.
    T* Get() const { return _life && _life->alive ? _object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = Get();
        if (!object)
            throw MissingReferenceException(
                "The object of this reference has been destroyed or was never set");
        return *object;
    }

    void Reset() { *this = Ref(); }

    // The same object seen as U, or null when it is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Destroyed objects compare equal to null, like never-set handles.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;

    T* _object = nullptr;
    std::shared_ptr<detail::ObjectLife> _life;
};

}  // namespace engine
