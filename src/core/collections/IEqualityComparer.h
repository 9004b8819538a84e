#pragma once

#include <cstddef>

namespace Extensions {

// Key equality for hashed containers: keys that compare equal must hash alike.
template <class T>
class IEqualityComparer {
public:
    virtual ~IEqualityComparer() = default;
    virtual bool Equals(const T& left, const T& right) const = 0;
    virtual std::size_t GetHashCode(const T& value) const = 0;
};

}  // namespace Extensions
