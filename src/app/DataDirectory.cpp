/*
 * Picks the client's data directory and makes it on disk. Choose works out an absolute, normalized
 * path and creates nothing; Create then splits that path into its parent and its last component,
 * because only the last one gets the restricted mode.
 */
#include "app/DataDirectory.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Application.h"

std::filesystem::path DataDirectory::Choose(const std::optional<std::filesystem::path>& given) {
    const std::filesystem::path directory =
        given ? *given : std::filesystem::path(engine::Application::defaultPersistentDataPath());
    if (directory.empty())
        throw std::runtime_error("no data directory: neither XDG_DATA_HOME nor HOME is set; give --data-dir DIR");
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    if (error) throw std::runtime_error("data directory " + directory.string() + ": " + error.message());
    // For example "/home/u/./x/../data/" becomes "/home/u/data/" here and loses its last slash
    // below; the root "/" has no relative path and stays as it is.
    absolute = absolute.lexically_normal();
    // "dir/" names "dir": the directory made owner-only must be the last component.
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    return absolute;
}

void DataDirectory::Create(const std::filesystem::path& directory) {
    const std::string name = "data directory " + directory.string();
    std::error_code error;
    if (directory.has_parent_path()) {
        std::filesystem::create_directories(directory.parent_path(), error);
        if (error) throw std::runtime_error(name + ": " + error.message());
    }
    // Made with its final mode, so it is never readable by others, not even for a moment.
    if (::mkdir(directory.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        throw std::runtime_error(name + ": " + std::strerror(errno));
    // mkdir answers EEXIST for a plain file of that name too, so this check tells the two apart.
    if (!std::filesystem::is_directory(directory, error)) throw std::runtime_error(name + ": not a directory");
}
