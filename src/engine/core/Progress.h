#pragma once

#include <functional>
#include <utility>

namespace engine {

// Something that is told how far a piece of work has come.
template <class T>
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Report(T value) = 0;
};

// A progress notifier that hands every reported value to a function (none: reports are
// dropped).
template <class T>
class Progress : public IProgress<T> {
public:
    Progress() = default;
    explicit Progress(std::function<void(T)> handler) : _handler(std::move(handler)) {}

    void Report(T value) override {
        if (_handler) _handler(std::move(value));
    }

private:
    std::function<void(T)> _handler;
};

}  // namespace engine
