#pragma once

#include <boost/json/value.hpp>

#include <string>

// Reads a JSON fixture of tests/fixtures/records, found from the working directory or any
// folder above it, so the tests run from the source tree or a build folder alike.
boost::json::value LoadRecordFixture(const std::string& fileName);
