#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Whole-file reads and writes for the content pipeline. Failures throw std::runtime_error;
// a read's text is the bare reason (callers add the path they tried), the others name it.
class FileAccess {
public:
    static std::string ReadAll(const std::filesystem::path& path);
    // Creates the folders above the file when missing; replaces the file.
    static void WriteAll(const std::filesystem::path& path, std::string_view data);
    // Deletes `folder` with everything in it, but only when it is exactly `base` joined with
    // `leaf` and `base` is a non-empty absolute path; anything else throws std::invalid_argument
    // and deletes nothing. A missing folder is fine.
    static void RemoveTree(const std::filesystem::path& folder, const std::filesystem::path& base,
                           std::string_view leaf);
};

}  // namespace platform
