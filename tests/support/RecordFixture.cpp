/*
 * Reads the whole file as unaltered bytes before parsing; a missing file or malformed JSON throws.
 */
#include "support/RecordFixture.h"

#include <boost/json/parse.hpp>

#include <fstream>
#include <sstream>

#include "support/FixturePath.h"

boost::json::value LoadRecordFixture(const std::string& fileName) {
    std::ifstream in(FixturePath("records/" + fileName), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return boost::json::parse(text.str());
}
