#pragma once

namespace engine {

// Where a long operation reports how far it got (a fraction, a count): the loading screen,
// the asset bundles and the start-up take one and call Report as the work moves on.
template <class T>
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Report(T value) = 0;
};

}  // namespace engine
