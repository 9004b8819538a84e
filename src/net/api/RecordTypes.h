#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

// Field types of the response records beyond the plain ones (bool, int for 32-bit
// integers, std::int64_t, float, double, std::string, std::vector<T>, std::optional<T>
// for members whose null or absence means something other than empty).

// A JSON object read as a map from its member names.
template <class T>
using StringMap = std::map<std::string, T>;

// One parameter of a localizable text: the server sends numbers or texts.
using DescriptionParam = std::variant<std::string, std::int64_t, double>;

// A value that copies of its record share: copying the record copies the handle, so a
// change made through one copy is seen by the other. Never null: a fresh one holds T{}.
template <class T>
class SharedValue {
public:
    using value_type = T;

    SharedValue() : _value(std::make_shared<T>()) {}
    SharedValue(T value) : _value(std::make_shared<T>(std::move(value))) {}

    T& operator*() const { return *_value; }
    T* operator->() const { return _value.get(); }
    T& Get() const { return *_value; }

    // Equal when the shared values are equal, whether or not they are the same object.
    bool operator==(const SharedValue& other) const { return *_value == *other._value; }
    // Whether both handles share one value.
    bool SharesWith(const SharedValue& other) const { return _value == other._value; }

private:
    std::shared_ptr<T> _value;
};
