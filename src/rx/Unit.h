#pragma once

namespace rx {

// The value of a stream that only signals that something happened.
struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace rx
