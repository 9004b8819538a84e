#pragma once

#include <filesystem>
#include <string>

// A path below tests/fixtures, found from the working directory or any folder above it, so
// the tests run from the source tree or a build folder alike. Throws when it is missing.
std::filesystem::path FixturePath(const std::string& relative);
