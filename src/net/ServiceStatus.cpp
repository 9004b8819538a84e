/*
 * Maps each status to fixed text; a value outside the enum gives "Unknown" instead of failing.
 */
#include "net/ServiceStatus.h"

const char* ServiceStatusName(ServiceStatus status) {
    switch (status) {
        case ServiceStatus::Stopped:
            return "Stopped";
        case ServiceStatus::Connecting:
            return "Connecting";
        case ServiceStatus::Ready:
            return "Ready";
    }
    return "Unknown";
}
