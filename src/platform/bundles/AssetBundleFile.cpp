/*
 * Wraps a payload in a fixed 20-byte header and unwraps it again. Encode and Decode share the
 * little-endian helpers and the checksum, so field order and widths must stay the same in both.
 * Decode tests size, magic, version, length and checksum in that order and copies the payload out
 * only when all of them hold.
 */
#include "platform/bundles/AssetBundleFile.h"

#include <zlib.h>

#include <stdexcept>

namespace platform {

namespace {

// The lowest byte goes first: 1 in 4 bytes becomes 01 00 00 00.
void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The caller must make sure that at + bytes lies within the input. The cast to unsigned char
// matters where char is signed: a byte of 0xFF would otherwise widen to a negative value and set
// all higher bits.
std::uint64_t GetLittleEndian(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

std::uint32_t Checksum(std::string_view data) {
    // This call yields the starting value, which is also the result for an empty payload.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt per call.
    std::size_t at = 0;
    while (at < data.size()) {
        const std::size_t chunk = std::min<std::size_t>(data.size() - at, 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), static_cast<uInt>(chunk));
        at += chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace

std::string AssetBundleFile::Encode(std::string_view payload) {
    std::string out;
    out.reserve(HEADER_SIZE + payload.size());
    out.append(MAGIC);
    PutLittleEndian(out, FORMAT_VERSION, 4);
    PutLittleEndian(out, payload.size(), 8);
    PutLittleEndian(out, Checksum(payload), 4);
    out.append(payload);
    return out;
}

std::string AssetBundleFile::Decode(std::string_view bytes) {
    // Must come first: the header reads below and the subtraction of HEADER_SIZE rely on it.
    if (bytes.size() < HEADER_SIZE) throw std::runtime_error("not an asset bundle: the file is too short");
    if (bytes.substr(0, 4) != MAGIC) throw std::runtime_error("not an asset bundle: wrong magic");
    const auto version = GetLittleEndian(bytes, 4, 4);
    if (version != FORMAT_VERSION)
        throw std::runtime_error("unsupported asset bundle format version " + std::to_string(version));
    const auto length = GetLittleEndian(bytes, 8, 8);
    // Cut and overlong files both fail: a 25-byte file must state a length of exactly 5.
    if (length != bytes.size() - HEADER_SIZE)
        throw std::runtime_error("damaged asset bundle: the payload length does not match the file");
    const std::string_view payload = bytes.substr(HEADER_SIZE);
    if (GetLittleEndian(bytes, 16, 4) != Checksum(payload))
        throw std::runtime_error("damaged asset bundle: checksum mismatch");
    return std::string(payload);
}

}  // namespace platform
