#pragma once

#include <concepts>
#include <memory>

#include "rx/ReadOnlyReactiveProperty.h"

namespace rx {

// A value with a change stream. Setting an equal value notifies nobody (for types that
// can be compared); SetValueAndForceNotify always notifies. Copies share the property.
// Dispose completes every subscriber; the value stays readable. Main thread only.
template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
    using Base = ReadOnlyReactiveProperty<T>;

public:
    ReactiveProperty() : Base(std::make_shared<typename Base::Core>(T{})) {}
    explicit ReactiveProperty(T initial) : Base(std::make_shared<typename Base::Core>(std::move(initial))) {}

    void SetValue(T value) const {
        if constexpr (std::equality_comparable<T>) {
            if (this->_core->value == value) return;
        }
        SetValueAndForceNotify(std::move(value));
    }

    void SetValueAndForceNotify(T value) const {
        this->_core->value = value;
        // The local copy is what subscribers get, even if one of them sets a newer value.
        this->_core->list->Next(value);
    }

    ReadOnlyReactiveProperty<T> AsReadOnly() const { return *this; }

    void Dispose() const { this->_core->list->End(nullptr); }
};

}  // namespace rx
