#pragma once

#include <functional>
#include <utility>

#include "engine/tween/TweenCore.h"

namespace engine {

// A tween of one value from wherever it stands when the tween begins (after its delay)
// to an end value, read and written through a getter and a setter.
template <typename T>
class ValueTween final : public TweenCore {
public:
    using Lerp = T (*)(const T& from, const T& to, float t);

    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, Lerp lerp)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(std::move(end)), _lerp(lerp) {}

    const T& StartValue() const { return _start; }
    const T& EndValue() const { return _end; }

protected:
    void OnBegin() override {
        if (target.IsAlive()) _start = _getter();
    }

    void Apply(float eased, int, bool) override {
        // A gone target is never written; the tween dies with it.
        if (!target.IsAlive()) {
            killed = true;
            return;
        }
        _setter(_lerp(_start, _end, eased));
    }

private:
    std::function<T()> _getter;
    std::function<void(const T&)> _setter;
    T _start{};
    T _end;
    Lerp _lerp;
};

}  // namespace engine
