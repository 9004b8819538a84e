#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/LogType.h"

namespace engine {

// The engine's logger. Lines below the filter are dropped; the rest go to the sink
// (standard error by default). Any thread may log; the sink is called under a lock.
class Debug {
public:
    using Sink = std::function<void(LogType type, std::string_view message)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& exception);
    static void LogException(std::exception_ptr exception);
    static void Write(LogType type, std::string_view message);

    // Lines of this type and the more severe ones pass (LogType::Log lets all through).
    static void SetFilterLogType(LogType filter);
    static LogType filterLogType();
    static bool IsLogTypeAllowed(LogType type);

    // Replaces the sink (null: standard error again). The reset of singletons restores
    // the default sink and filter.
    static void SetSink(Sink sink);
};

}  // namespace engine
