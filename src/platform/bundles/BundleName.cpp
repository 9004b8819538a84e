/*
 * Checks bundle names as plain text, without touching the file system, and normalises asset paths.
 * Require turns a refusal by IsSafe into an exception, while ToReadable only rewrites characters
 * and checks nothing.
 */
#include "platform/bundles/BundleName.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace platform {

bool BundleName::IsSafe(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // Refuses drive prefixes such as "C:".
    if (name.size() >= 2 && name[1] == ':') return false;
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: "pets/" leaves start at 5,
    // equal to its size, and the empty last segment is refused.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

void BundleName::Require(std::string_view name, std::string_view where) {
    if (!IsSafe(name))
        throw std::invalid_argument("Refused asset bundle name \"" + std::string(name) + "\" in " +
                                    std::string(where));
}

std::string BundleName::ToReadable(std::string_view path) {
    std::string readable(path);
    for (char& c : readable) {
        if (c == '\\') c = '/';
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return readable;
}

}  // namespace platform
