#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "net/api/RecordTypes.h"

// A format text that does not fit its arguments: a malformed item, a stray brace, an
// index beyond the arguments or a specifier that the value's kind does not know.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Composite formatting of the server's texts: "{index[,alignment][:format]}" items, "{{"
// and "}}" for literal braces. Numbers use the client's number culture: "." as decimal
// separator, a space as group separator. Specifiers: G, D, N, F, E, P, X (each with an
// optional precision) and custom patterns of 0, #, "." and ",". Texts ignore a format.
class CompositeFormat {
public:
    static std::string Format(std::string_view format, const std::vector<DescriptionParam>& args);
    // One value in the given specifier ("" for the general form).
    static std::string FormatValue(const DescriptionParam& value, std::string_view specifier);
};
