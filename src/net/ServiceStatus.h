#pragma once

#include <cstdint>

// A session service's state.
enum class ServiceStatus : std::int32_t { Stopped = 0, Connecting = 1, Ready = 2 };

// "Stopped", "Connecting" or "Ready", for log lines.
const char* ServiceStatusName(ServiceStatus status);
