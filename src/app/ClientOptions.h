#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The client's command line. Every option takes its value as the next argument; a repeated
// option keeps its last value.
struct ClientOptions {
    std::optional<std::filesystem::path> SettingsFile;  // --settings FILE
    std::optional<std::filesystem::path> DataDir;       // --data-dir DIR
    std::optional<std::string> QuitOnScene;             // --quit-on-scene NAME
    bool Help = false;                                  // --help

    // The arguments after the program's name. Throws std::invalid_argument naming the
    // argument at fault: an unknown option, a stray argument, a missing or empty value.
    static ClientOptions Parse(const std::vector<std::string>& arguments);

    // The --help text: the options, the settings file's keys and the exit statuses.
    static std::string Usage();
};
