// The server's texts: composite formats with any pattern and arguments, and the localized
// descriptions built on them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/CompositeFormat.h"
#include "core/text/FormatException.h"

namespace {

// Arguments from the input's tail: each one a tag byte and eight bytes of payload.
std::vector<DescriptionParam> Arguments(const std::uint8_t* data, std::size_t size) {
    std::vector<DescriptionParam> args;
    for (std::size_t i = 0; i + 9 <= size && args.size() < 8; i += 9) {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits = bits << 8 | data[i + 1 + k];
        switch (data[i] % 3) {
            case 0: args.emplace_back(static_cast<std::int64_t>(bits)); break;
            case 1: {
                double value;
                static_assert(sizeof value == sizeof bits);
                __builtin_memcpy(&value, &bits, sizeof value);
                args.emplace_back(value);
                break;
            }
            case 2: args.emplace_back(std::string(reinterpret_cast<const char*>(data + i + 1), 8)); break;
        }
    }
    return args;
}

}  // namespace

// Input: a pattern, a zero byte, then the arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* end = static_cast<const std::uint8_t*>(__builtin_memchr(data, 0, size));
    const std::size_t patternSize = end ? static_cast<std::size_t>(end - data) : size;
    const std::string pattern(reinterpret_cast<const char*>(data), patternSize);
    const std::size_t rest = end ? size - patternSize - 1 : 0;
    const std::vector<DescriptionParam> args = Arguments(end ? end + 1 : data + size, rest);
    try {
        CompositeFormat::Format(pattern, args);
    } catch (const FormatException&) {
    }
    for (const auto& arg : args) {
        try {
            CompositeFormat::FormatValue(arg, pattern);
        } catch (const FormatException&) {
        }
    }
    return 0;
}
