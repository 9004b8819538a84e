#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The id of a parameter or state name. Stable across runs (32-bit FNV-1a), so ids may be
// computed once per class and kept, as views do with their trigger ids.
constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace engine
