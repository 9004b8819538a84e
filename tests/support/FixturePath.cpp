/*
 * Climbs from the working directory towards the root and returns the first match, so the nearest
 * one wins.
 */
#include "support/FixturePath.h"

#include <stdexcept>

std::filesystem::path FixturePath(const std::string& relative) {
    namespace fs = std::filesystem;
    for (fs::path dir = fs::current_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / "tests" / "fixtures" / relative;
        if (fs::exists(candidate)) return candidate;
        // A root is its own parent, so without this the loop would never end.
        if (dir == dir.root_path()) break;
    }
    throw std::runtime_error("fixture not found: " + relative);
}
