#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/FormatException.h"
#include "net/api/RecordTypes.h"

// Composite formatting of the server's texts: "{index[,alignment][:format]}" items, "{{"
// and "}}" for literal braces. Numbers use the client's number culture: "." as decimal
// separator, a space as group separator. Specifiers: G, D, N, F, E, P, X, C, R (each with
// an optional precision) and custom patterns (CustomNumberFormat). Texts ignore a format.
class CompositeFormat {
public:
    static std::string Format(std::string_view format, const std::vector<DescriptionParam>& args);
    // One value in the given specifier ("" for the general form).
    static std::string FormatValue(const DescriptionParam& value, std::string_view specifier);
};
