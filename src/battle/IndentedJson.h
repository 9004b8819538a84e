#pragma once

#include <boost/json/fwd.hpp>

#include <string>

// JSON text laid out for reading in a log: one member or element per line, two spaces per
// level, `"key": value`.
class IndentedJson {
public:
    static std::string Write(const boost::json::value& value);
};
