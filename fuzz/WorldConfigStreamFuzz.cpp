// The downloaded world configuration: the marker check, the capped raw inflate and the
// conversion. Anything may be refused with the step's own exception; nothing may crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/errors/ExceptionInfo.h"
#include "core/preload/WorldConfigDownload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        WorldConfigDownload::DecompressWorldConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const WorldConfigException&) {
    }
    return 0;
}
