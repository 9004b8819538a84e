/*
 * Reads and writes whole files in binary mode and deletes folder trees behind a path check,
 * turning stream and filesystem errors into exceptions. The functions share no state.
 */
#include "platform/bundles/FileAccess.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform {

namespace fs = std::filesystem;

std::string FileAccess::ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("Cannot read the file (") + std::strerror(errno) + ")");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("Cannot read the file");
    return data;
}

void FileAccess::WriteAll(const fs::path& path, std::string_view data) {
    std::error_code ec;
    // A bare file name has no parent to create; `ec` then stays clear and the next check passes.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) throw std::runtime_error("Cannot create the folder of " + path.string() + ": " + ec.message());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write " + path.string() + ": " + std::strerror(errno));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Flushing here lets the check below see a failed write, which the destructor would swallow.
    out.flush();
    if (!out) throw std::runtime_error("Cannot write " + path.string());
}

void FileAccess::RemoveTree(const fs::path& folder, const fs::path& base, std::string_view leaf) {
    // Normalising first means a base such as "/data/.." is recognised as the root and refused.
    if (base.empty() || !base.is_absolute() || leaf.empty() || base.lexically_normal() == base.root_path())
        throw std::invalid_argument("Refused to delete " + folder.string() + ": unexpected base path \"" +
                                    base.string() + "\"");
    // The comparison is purely textual: dots are collapsed but links are not resolved. With base
    // "/out" and leaf "b", "/out/x/../b" matches.
    if (folder.lexically_normal() != (base / fs::path(leaf)).lexically_normal())
        throw std::invalid_argument("Refused to delete " + folder.string() + ": not " +
                                    (base / fs::path(leaf)).string());
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) throw std::runtime_error("Cannot delete " + folder.string() + ": " + ec.message());
}

}  // namespace platform
