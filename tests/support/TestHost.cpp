/*
 * Builds an engine on a virtual clock for one test, drives it frame by frame and tears it down
 * again. The run methods all end in Frame, which moves the clock and then runs the engine:
 * RunFrames, RunFor and RunUntil pass a positive step, WaitFor passes zero. Log lines reach the
 * shared _log through the sink set by CaptureLog, and its mutex guards both the writing and the
 * reading.
 */
#include "support/TestHost.h"

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Singletons.h"

namespace engine::testing {

namespace {

std::string FreshDataPath() {
    static std::atomic<int> counter{0};
    std::error_code error;
    auto base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    // The process id separates test programs running side by side and the counter separates hosts
    // within one: process 4242 gets kestrom-test-4242-1, then kestrom-test-4242-2. Leftovers of an
    // earlier process with the same id are removed before the directory is made.
    auto path = base / ("kestrom-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path, error);
    std::filesystem::create_directories(path, error);
    return path.string();
}

}  // namespace

TestHost::TestHost(double frameStep) : _frameStep(frameStep) {
    // Whatever an earlier test (or a test without a host) left behind goes first.
    Singletons::ResetAll();
    _engine = std::make_unique<Engine>(_clock);
    _dataPath = FreshDataPath();
    Application::SetPersistentDataPath(_dataPath);
    CaptureLog();
}

TestHost::~TestHost() {
    // Objects first, while every service still exists for their OnDestroy; then the
    // services, while the engine can still take their last calls; then the engine.
    _engine->UnloadEverything();
    Singletons::ResetAll();
    _engine.reset();
    // Clears singletons that the engine's own destruction may have brought back, so the next test
    // starts without them.
    Singletons::ResetAll();
    std::error_code error;
    std::filesystem::remove_all(_dataPath, error);
}

void TestHost::ResetSingletons() {
    Singletons::ResetAll();
    // Path and sink are set again so that they hold whatever the reset did to them; lines captured
    // earlier stay in _log.
    Application::SetPersistentDataPath(_dataPath);
    CaptureLog();
}

void TestHost::CaptureLog() {
    // The sink can outlive this host, so it holds the log weakly and drops messages once the host
    // is gone.
    std::weak_ptr<Log> weak = _log;
    Debug::SetSink([weak](LogType type, std::string_view message) {
        if (auto log = weak.lock()) {
            std::lock_guard lock(log->mutex);
            log->lines.push_back({type, std::string(message)});
        }
    });
}

void TestHost::Frame(double advance) {
    if (advance > 0.0) _clock.Advance(advance);
    _engine->Frame();
}

void TestHost::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame(_frameStep);
}

void TestHost::RunFor(VirtualSeconds duration) {
    double left = duration.value;
    // With a step of 0.04, a duration of 0.1 runs frames of 0.04, 0.04 and 0.02. The tolerance
    // keeps a rounding remainder from costing an extra, almost empty frame.
    while (left > 1e-9) {
        const double step = left < _frameStep ? left : _frameStep;
        Frame(step);
        left -= step;
    }
}

bool TestHost::RunUntil(const std::function<bool()>& condition, VirtualSeconds limit) {
    double elapsed = 0.0;
    while (!condition()) {
        // Reached only after the condition has failed, so even a limit of zero checks it once.
        if (elapsed >= limit.value - 1e-9) {
            ADD_FAILURE() << "RunUntil: the condition did not hold within " << limit.value
                          << " s of virtual time\nLog:\n"
                          << LogText();
            return false;
        }
        Frame(_frameStep);
        elapsed += _frameStep;
    }
    return true;
}

bool TestHost::WaitFor(const std::function<bool()>& condition, RealSeconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(limit.value));
    // Between frames the host sleeps on the queue; the short bound only matters for a
    // condition that changes without anything being posted.
    const auto pollBound = std::chrono::milliseconds(20);
    auto queue = _engine->Queue();
    while (true) {
        // The frame comes first, so work posted by other threads is handled before the condition
        // is read, and a condition met in the last frame wins over the deadline.
        Frame(0.0);
        if (condition()) return true;
        const auto now = Clock::now();
        if (now >= deadline) {
            ADD_FAILURE() << "WaitFor: the condition did not hold within " << limit.value
                          << " s of real time\nLog:\n"
                          << LogText();
            return false;
        }
        queue->WaitForWork(std::min(deadline, now + pollBound));
    }
}

std::vector<LogLine> TestHost::LogLines() const {
    std::lock_guard lock(_log->mutex);
    return _log->lines;
}

int TestHost::CountLog(std::string_view text) const {
    std::lock_guard lock(_log->mutex);
    int count = 0;
    for (const auto& line : _log->lines)
        if (line.message.find(text) != std::string::npos) ++count;
    return count;
}

int TestHost::CountLog(std::string_view text, LogType type) const {
    std::lock_guard lock(_log->mutex);
    int count = 0;
    for (const auto& line : _log->lines)
        if (line.type == type && line.message.find(text) != std::string::npos) ++count;
    return count;
}

void TestHost::ClearLog() {
    std::lock_guard lock(_log->mutex);
    _log->lines.clear();
}

std::string TestHost::LogText() const {
    std::lock_guard lock(_log->mutex);
    std::ostringstream out;
    for (const auto& line : _log->lines) out << ToString(line.type) << ": " << line.message << '\n';
    return out.str();
}

}  // namespace engine::testing
