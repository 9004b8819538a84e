#include "support/RecordFixture.h"

#include <boost/json/parse.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

boost::json::value LoadRecordFixture(const std::string& fileName) {
    namespace fs = std::filesystem;
    for (fs::path dir = fs::current_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / "tests" / "fixtures" / "records" / fileName;
        if (fs::exists(candidate)) {
            std::ifstream in(candidate, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return boost::json::parse(text.str());
        }
        if (dir == dir.root_path()) break;
    }
    throw std::runtime_error("fixture not found: " + fileName);
}
