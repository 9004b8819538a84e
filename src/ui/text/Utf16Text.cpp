/*
 * Walks UTF-8 text character by character and adds up what each would take in UTF-16. Next decodes
 * for both counting and cutting, so Prefix cuts by the same measure that Length reports.
 */
#include "ui/text/Utf16Text.h"

namespace {

// At least one byte in every result of Next, so the loops below always move forward.
struct Step {
    std::size_t bytes;
    std::size_t units;
};

// The character starting at `at`: how many bytes it takes and how many UTF-16 units.
Step Next(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (lead < 0x80) return {1, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        code = lead & 0x07;
    } else {
        return {1, 1};
    }
    // A sequence cut short by the end of the text counts its lead byte alone.
    if (at + length > text.size()) return {1, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {1, 1};
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), surrogate halves and values beyond
    // Unicode.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {1, 1};
    return {length, code >= 0x10000 ? std::size_t{2} : std::size_t{1}};
}

}  // namespace

std::size_t Utf16Text::Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const Step step = Next(utf8, at);
        at += step.bytes;
        units += step.units;
    }
    return units;
}

std::string Utf16Text::Prefix(std::string_view utf8, std::size_t units) {
    std::size_t taken = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const Step step = Next(utf8, at);
        // With 3 units allowed, two letters and a two-unit emoji stop after the letters, since 2 +
        // 2 exceeds 3.
        if (taken + step.units > units) break;
        taken += step.units;
        at += step.bytes;
    }
    return std::string(utf8.substr(0, at));
}
