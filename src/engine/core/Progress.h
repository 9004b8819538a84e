#pragma once

#include <functional>
#include <utility>

#include "engine/core/IProgress.h"

namespace engine {

// A progress sink backed by a function; an empty function ignores every report. Reports
// reach the function at once, on the reporting thread.
template <class T>
class Progress final : public IProgress<T> {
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
