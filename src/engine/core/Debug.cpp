/*
 * Brings every log line to Write, which tests the filter and then, under one lock, calls the sink
 * or prints to standard error. The exception overloads first turn what they get into text. The
 * setters change the same shared state and register a reset that puts the defaults back. DrawLine
 * has a sink of its own and skips the filter.
 */
#include "engine/core/Debug.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "engine/core/Singletons.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {

struct LoggerState {
    std::recursive_mutex mutex;  // a sink may log again
    Debug::Sink sink;
    Debug::LineSink lineSink;
    // Read without the lock: every request asks it before making a log line.
    std::atomic<LogType> filter{LogType::Log};
    bool resetRegistered = false;
};

// Built on the first call, so logging works even while other files' statics are being set up.
LoggerState& State() {
    static LoggerState state;
    return state;
}

// The caller holds the lock. The flag stops repeated setter calls from registering twice; the
// reset clears it, so the next setter registers again.
void RegisterResetLocked(LoggerState& state) {
    if (state.resetRegistered) return;
    state.resetRegistered = true;
    Singletons::RegisterReset([] {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        s.sink = nullptr;
        s.lineSink = nullptr;
        s.filter.store(LogType::Log);
        s.resetRegistered = false;
    });
}

// Exceptions pass every filter, and a filter of Exception lets nothing else through. The rest
// compares enumerator values, so it depends on the order in which LogType declares them.
bool Allowed(LogType filter, LogType type) {
    return type == LogType::Exception || (filter != LogType::Exception && type <= filter);
}

std::string Describe(const std::exception& e) {
    return TypeName(typeid(e)) + ": " + e.what();
}

}  // namespace

const char* ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void Debug::LogException(const std::exception& exception) {
    Write(LogType::Exception, Describe(exception));
}

void Debug::LogException(std::exception_ptr exception) {
    // Rethrowing a null exception_ptr is undefined, so it is turned away here.
    if (!exception) return;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

void Debug::Write(LogType type, std::string_view message) {
    auto& state = State();
    // Tested before locking, so a dropped line never waits for another thread's sink.
    if (!Allowed(state.filter.load(), type)) return;
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(type, message);
    } else {
        // Plain log lines get no prefix, while a warning "low" prints as "Warning: low".
        std::cerr << (type == LogType::Log ? "" : ToString(type)) << (type == LogType::Log ? "" : ": ")
                  << message << '\n';
    }
}

void Debug::SetFilterLogType(LogType filter) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.filter.store(filter);
    RegisterResetLocked(state);
}

LogType Debug::filterLogType() {
    return State().filter.load();
}

bool Debug::IsLogTypeAllowed(LogType type) {
    return Allowed(filterLogType(), type);
}

void Debug::SetSink(Sink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
    RegisterResetLocked(state);
}

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration) {
    // Copied under the lock but called outside it, so unlike the log sink it may run on several
    // threads at once.
    LineSink sink;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        sink = state.lineSink;
    }
    if (sink) sink(start, end, color, duration);
}

void Debug::SetLineSink(LineSink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.lineSink = std::move(sink);
    RegisterResetLocked(state);
}

}  // namespace engine
