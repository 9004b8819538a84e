// The client-version document and the decision taken on it.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "core/preload/ClientVersionCheck.h"
#include "core/preload/ServerVersion.h"

// The inner catch sits inside the loop, so a version refused with a runtime_error does not stop
// the remaining ones from being tried on the same document. Other exception types escape and end
// the fuzzing run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const ServerVersion document = ServerVersion::Parse(text);
        for (const char* client : {"0.1.0", "1.0", ""}) {
            ServerSettings settings;
            try {
                ClientVersionCheck::Decide(document, client, "ru", settings);
            } catch (const std::runtime_error&) {
            }
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
