#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/LogType.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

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

    // A line in world space for the debug view, shown for `duration` seconds (0: one
    // frame). Headless there is no view: lines go to the line sink, if one is set (the
    // reset of singletons removes it).
    using LineSink =
        std::function<void(const Vector3& start, const Vector3& end, const Color& color, float duration)>;
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::white,
                         float duration = 0.0f);
    static void SetLineSink(LineSink sink);
};

}  // namespace engine
