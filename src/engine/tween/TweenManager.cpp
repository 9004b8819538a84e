#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

TweenManager::~TweenManager() {
    Reset();
}

double TweenManager::Now(rx::TimeKind kind) {
    return rx::MainThread().Now(kind);
}

void TweenManager::EnsureHooked() {
    rx::IMainThreadScheduler* scheduler = &rx::MainThread();
    if (_hookedOn == scheduler && !_hook.IsDisposed()) return;
    _hook.Dispose();
    _hookedOn = scheduler;
    _hook = scheduler->EveryUpdate([this] { Update(); });
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return;
    EnsureHooked();
    tween->lastNow = Now(tween->timeKind);
    _tweens.push_back(std::move(tween));
}

void TweenManager::Update() {
    if (_updating) return;
    // Reset on every way out, so that nothing a callback does can stop the tweens for good.
    struct Updating {
        bool& flag;
        ~Updating() { flag = false; }
    } updating{_updating};
    _updating = true;
    const std::uint64_t resets = _resets;
    // Indices over the count at the start: tweens made by callbacks wait for the next
    // frame, and the vector may grow under us (or be emptied by a reset).
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count && i < _tweens.size() && _resets == resets; ++i) {
        const std::shared_ptr<TweenCore> tween = _tweens[i];
        if (tween->killed || tween->nested) continue;
        if (!tween->target.IsAlive()) {
            tween->killed = true;
            continue;
        }
        const double now = Now(tween->timeKind);
        if (tween->paused) {
            tween->lastNow = now;
            continue;
        }
        tween->elapsed += now - tween->lastNow;
        tween->lastNow = now;
        TweenCore::Step(*tween, tween->elapsed, true);
        if (tween->complete) tween->killed = true;
    }
    _updating = false;
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

int TweenManager::Kill(const void* targetIdentity, bool complete) {
    int killed = 0;
    // A copy: completing a tween runs callbacks that may make or kill tweens.
    const auto tweens = _tweens;
    for (const auto& core : tweens) {
        if (core->killed || core->nested || core->target.identity != targetIdentity) continue;
        Tween(core).Kill(complete);
        ++killed;
    }
    if (!_updating) Compact();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const auto tweens = _tweens;
    for (const auto& core : tweens) {
        if (core->killed || core->nested) continue;
        Tween(core).Kill(complete);
        ++killed;
    }
    if (!_updating) Compact();
    return killed;
}

int TweenManager::PlayingCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const auto& t) { return !t->nested && t->IsPlaying(); }));
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const auto& t) { return !t->nested && !t->killed; }));
}

void TweenManager::Reset() {
    // Frame hooks are released through weak state, so disposing is safe even after the
    // engine that ran them is gone.
    _hook.Dispose();
    _hook = rx::Disposable();
    _hookedOn = nullptr;
    ++_resets;
    for (const auto& t : _tweens) t->killed = true;
    _tweens.clear();
}

}  // namespace engine
