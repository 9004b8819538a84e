#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The standard base64 alphabet with padding (RFC 4648, section 4).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // None for text that is not canonical base64 (wrong alphabet, length or padding).
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace platform
