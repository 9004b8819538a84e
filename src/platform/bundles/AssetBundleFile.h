#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The container of one asset-bundle file (see docs/bundles.md):
//
//     "KSTB" | format version, u32 LE | payload length, u64 LE | CRC-32 of the payload, u32 LE | payload
//
// The payload is UTF-8 JSON. Anything else (a short file, another magic or version, a
// length that does not match, a checksum that does not) is a damaged bundle.
class AssetBundleFile {
public:
    static constexpr std::string_view MAGIC = "KSTB";
    static constexpr std::uint32_t FORMAT_VERSION = 1;
    static constexpr std::size_t HEADER_SIZE = 4 + 4 + 8 + 4;

    static std::string Encode(std::string_view payload);
    // The payload; throws std::runtime_error saying what is wrong with the bytes.
    static std::string Decode(std::string_view bytes);
};

}  // namespace platform
