#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"

namespace engine {

// Every started routine, resumed by the frame loop when what it waits for has come.
class CoroutineRunner {
public:
    CoroutineRunner() = default;
    CoroutineRunner(const CoroutineRunner&) = delete;
    CoroutineRunner& operator=(const CoroutineRunner&) = delete;
    ~CoroutineRunner();

    // Runs the routine up to its first wait; the handle is empty if it ended there.
    CoroutineHandle Start(Coroutine routine, MonoBehaviour* owner);
    void Stop(const CoroutineHandle& handle);
    void StopAll(const MonoBehaviour* owner);
    void Clear();

    // The coroutine phase: routines waiting for a frame, a time or a condition.
    void ResumeWaiting(std::int64_t frame, double scaledNow, double unscaledNow);
    // The end-of-frame phase: routines that waited for it before the phase began.
    void ResumeEndOfFrame();

    std::size_t Count() const;
    std::uint64_t NextStamp() { return ++_stamp; }

private:
    void Resume(const std::shared_ptr<detail::CoroutineTask>& task);
    void Finish(detail::CoroutineTask& task);
    void Compact();

    std::vector<std::shared_ptr<detail::CoroutineTask>> _tasks;
    std::uint64_t _stamp = 0;
    bool _needsCompact = false;
};

}  // namespace engine
