#pragma once

#include <string>
#include <string_view>

#include "core/text/NumberDigits.h"

// Custom number patterns in the client's culture, as its own number formatting reads them:
// up to three sections split by ";" (positive, negative, zero; an empty one falls back to
// the first), "0" and "#" digit placeholders, "." the decimal point, "," for groups between
// integer placeholders or, right before the point, dividing by a thousand each, "%" and
// the per-mille sign scaling by 100 and 1000, "E0", "E+0" and "E-0" exponents, quoted ('...' "...")
// and escaped (\x) literals; any other character is copied.
class CustomNumberFormat {
public:
    // Throws FormatException for a pattern that cannot be read: an unclosed quote or a
    // trailing escape.
    static std::string Format(NumberDigits number, std::string_view pattern);
};
