#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <utility>

namespace engine {

SequenceCore::SequenceCore() {
    ease = Ease::Linear;
}

void SequenceCore::Insert(double start, std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    tween->nested = true;
    _end = std::max(_end, start + tween->TotalDuration());
    _entries.push_back(Entry{start, std::move(tween), nullptr, -1.0});
}

void SequenceCore::Append(std::shared_ptr<TweenCore> tween) {
    _lastStart = _end;
    Insert(_end, std::move(tween));
}

void SequenceCore::Join(std::shared_ptr<TweenCore> tween) {
    Insert(_lastStart, std::move(tween));
}

void SequenceCore::AppendInterval(double seconds) {
    _lastStart = _end;
    _end += std::max(0.0, seconds);
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
    _lastStart = _end;
    _entries.push_back(Entry{_end, nullptr, std::move(callback), -1.0});
}

void SequenceCore::Apply(float eased, int loop, bool withCallbacks) {
    const double to = static_cast<double>(eased) * _end;
    if (loop != _loop) {
        // Close the round that ended first, so its last children and callbacks run.
        const bool lastRoundForward = loopType == LoopType::Restart || _loop % 2 == 0;
        Advance(lastRoundForward ? _end : 0.0, withCallbacks);
        if (killed) return;
        if (loopType == LoopType::Restart) Rewind();
        if (killed) return;
        _loop = loop;
    }
    Advance(to, withCallbacks);
}

void SequenceCore::Advance(double to, bool withCallbacks) {
    const double from = _position;
    const bool forward = to >= from;
    const auto step = [&](Entry& e) {
        if (e.callback) {
            const bool crossed =
                forward ? (from < e.start && e.start <= to) : (to <= e.start && e.start < from);
            if (crossed && withCallbacks) Invoke(e.callback);
            return;
        }
        if (e.tween->killed) return;
        // Not yet reached and never run: it has no start value to go back to.
        if (to < e.start && e.lastLocal < 0.0) return;
        const double local = std::clamp(to - e.start, 0.0, std::max(0.0, e.tween->TotalDuration()));
        if (local == e.lastLocal) return;
        e.lastLocal = local;
        // A copy: the child's callbacks may append to this sequence.
        const std::shared_ptr<TweenCore> child = e.tween;
        Step(*child, local, withCallbacks);
    };
    // Children are visited in timeline order going forward and in reverse going back, so
    // that of two children on one value the later one in the direction of travel wins.
    // Indices, not iterators: a callback may append to this sequence. A callback or child
    // that kills the sequence ends the step there.
    if (forward) {
        for (std::size_t i = 0; i < _entries.size() && !killed; ++i) step(_entries[i]);
    } else {
        for (std::size_t i = _entries.size(); i-- > 0 && !killed;) step(_entries[i]);
    }
    _position = to;
}

void SequenceCore::Rewind() {
    for (std::size_t i = _entries.size(); i-- > 0 && !killed;) {
        Entry& e = _entries[i];
        if (e.tween && !e.tween->killed && e.tween->begun) {
            e.lastLocal = 0.0;
            const std::shared_ptr<TweenCore> child = e.tween;
            Step(*child, 0.0, false);
        }
    }
    _position = -1.0;
}

}  // namespace engine
