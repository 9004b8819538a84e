#pragma once

namespace engine {

// Where the engine reads the passing of real time: the steady clock in the application,
// a virtual clock that tests step by hand.
class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() const = 0;
};

}  // namespace engine
