#pragma once

namespace engine {

// Severity of a log line, most severe first (as the filter compares them); exceptions
// always pass the filter.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* ToString(LogType type);

}  // namespace engine
