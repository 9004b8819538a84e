#pragma once

#include <string>
#include <string_view>

namespace devserver {

// The world configuration as the game server sends it: raw deflate (no zlib or gzip
// framing) whose second byte is 0xBD, which the client checks before inflating.
class WorldArchive {
public:
    // Throws std::runtime_error when zlib fails.
    static std::string Compress(std::string_view text);
    // Plain raw deflate of the whole text, without the marker block.
    static std::string RawDeflate(std::string_view text);
};

}  // namespace devserver
