#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Lengths of UTF-8 texts counted as the UTF-16 code units the texts would take, which is
// how the game's text limits are given. A byte that starts no valid sequence counts as one
// unit (it shows as one replacement character).
class Utf16Text {
public:
    static std::size_t Length(std::string_view utf8);
    // The longest start of the text of at most `units` units. A character of two units
    // that would be split is left out whole, so the result is always valid text.
    static std::string Prefix(std::string_view utf8, std::size_t units);
};
