#pragma once

#include <string>
#include <string_view>

namespace platform {

// Bundle names come from files (the manifest, the catalogue) and are joined to folders,
// so only relative names that stay inside the bundle folder are accepted: segments
// separated by "/", none empty, "." or "..", no "\", no drive or root, no control
// characters.
class BundleName {
public:
    static bool IsSafe(std::string_view name);
    // Throws std::invalid_argument naming the refused name and where it came from.
    static void Require(std::string_view name, std::string_view where);
    // An asset path as catalogue keys are written: lower case, every "\" turned into "/".
    static std::string ToReadable(std::string_view path);
};

}  // namespace platform
