#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogType.h"
#include "engine/core/VirtualClock.h"

namespace engine::testing {

// Seconds on the engine's virtual clock (frames advance it).
struct VirtualSeconds {
    double value;
};
// Seconds of the machine's real time (only for waiting on other threads).
struct RealSeconds {
    double value;
};

struct LogLine {
    LogType type;
    std::string message;
};

// One fresh engine on a virtual clock, with every singleton reset before and after and the
// log captured. Two ways to run it:
//
//  - Virtual time (timers, coroutines, time-outs): RunFrames, RunFor and RunUntil step the
//    clock by one frame step (1/60 s unless set) per frame. Nothing waits for real time.
//
//  - Real threads (sockets, worker pools): WaitFor pumps frames and the main-thread queue
//    with virtual time frozen, sleeping on the queue's condition variable between frames,
//    until the condition holds or the real-time bound passes. A 15 s virtual time-out
//    therefore cannot fire while a loopback answer is on its way. A test whose flow needs
//    both waits for the I/O first and then runs virtual time for what it is about.
//
// The host also points Application::persistentDataPath at a fresh temporary directory,
// removed afterwards.
class TestHost {
public:
    explicit TestHost(double frameStep = 1.0 / 60.0);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    Engine& engine() { return *_engine; }
    VirtualClock& clock() { return _clock; }
    double frameStep() const { return _frameStep; }
    void SetFrameStep(double seconds) { _frameStep = seconds; }

    // One frame, the clock advanced by `advance` seconds first.
    void Frame(double advance);
    void RunFrames(int count);
    // Frames until `duration` of virtual time has passed (the last step may be shorter).
    void RunFor(VirtualSeconds duration);
    // Frames until the condition holds (checked before each frame and after it); false,
    // with a test failure added, when `limit` of virtual time passes first.
    bool RunUntil(const std::function<bool()>& condition, VirtualSeconds limit = {10.0});
    // See the class comment; false, with a test failure added, at the real-time bound.
    bool WaitFor(const std::function<bool()>& condition, RealSeconds limit = {5.0});

    std::vector<LogLine> LogLines() const;
    // Lines containing `text` (of `type`, or of any type when omitted).
    int CountLog(std::string_view text) const;
    int CountLog(std::string_view text, LogType type) const;
    bool HasLog(std::string_view text) const { return CountLog(text) > 0; }
    void ClearLog();
    // Every captured line, one per line, for failure messages.
    std::string LogText() const;

    const std::string& dataPath() const { return _dataPath; }
    // Resets every singleton now (the log capture and the data path stay in place).
    void ResetSingletons();

private:
    void CaptureLog();

    VirtualClock _clock;
    double _frameStep;
    std::unique_ptr<Engine> _engine;
    std::string _dataPath;
    struct Log {
        mutable std::mutex mutex;
        std::vector<LogLine> lines;
    };
    std::shared_ptr<Log> _log = std::make_shared<Log>();
};

// The fixture every engine-level test derives from.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { _host = std::make_unique<TestHost>(); }
    void TearDown() override { _host.reset(); }

    TestHost& Host() { return *_host; }
    Engine& TheEngine() { return _host->engine(); }
    void RunFrames(int count) { _host->RunFrames(count); }
    void RunFor(VirtualSeconds duration) { _host->RunFor(duration); }
    bool RunUntil(const std::function<bool()>& condition, VirtualSeconds limit = {10.0}) {
        return _host->RunUntil(condition, limit);
    }
    bool WaitFor(const std::function<bool()>& condition, RealSeconds limit = {5.0}) {
        return _host->WaitFor(condition, limit);
    }
    std::vector<LogLine> LogLines() const { return _host->LogLines(); }
    bool HasLog(std::string_view text) const { return _host->HasLog(text); }

private:
    std::unique_ptr<TestHost> _host;
};

}  // namespace engine::testing
