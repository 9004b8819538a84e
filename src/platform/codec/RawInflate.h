#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A raw deflate stream (RFC 1951: no zlib or gzip framing) that could not be inflated, or
// whose output would pass the cap.
class InflateException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RawInflate {
public:
    // Inflates the whole input; throws InflateException for a damaged or truncated stream,
    // data after its end, or output larger than `maxOutputBytes`.
    static std::string Inflate(std::string_view compressed, std::size_t maxOutputBytes);
};

}  // namespace platform
