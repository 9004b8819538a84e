#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of tweens and callbacks, itself run as one tween. Its children start when
// the timeline reaches them (so a move after a move starts from where the first one
// ended) and are driven only by it.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    void Append(std::shared_ptr<TweenCore> tween);
    void Join(std::shared_ptr<TweenCore> tween);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);

    double BaseDuration() const override { return _end; }

protected:
    void Apply(float eased, int loop, bool withCallbacks) override;

private:
    struct Entry {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        double lastLocal = -1.0;  // the child time last applied; -1 before the first
    };

    void Insert(double start, std::shared_ptr<TweenCore> tween);
    void Advance(double to, bool withCallbacks);
    void Rewind();

    std::vector<Entry> _entries;
    double _end = 0.0;
    double _lastStart = 0.0;  // where the last appended child starts; `Join` starts there too
    double _position = -1.0;  // timeline time last reached; -1 before the first step
    int _loop = 0;
};

}  // namespace engine
