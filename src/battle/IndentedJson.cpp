/*
 * Builds the text by one recursive walk that appends to a single string. Containers write their
 * own brackets and line breaks, while scalars are left to Boost.JSON.
 */
#include "battle/IndentedJson.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace {

// Starts a new line before an item, so the text neither begins nor ends with a line break.
void Indent(std::string& out, int level) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// The level is that of the value's own closing bracket; its content goes one deeper. An object
// whose member "a" holds [1] takes five lines, with the 1 indented by four spaces.
void WriteValue(std::string& out, const boost::json::value& value, int level) {
    if (value.is_object()) {
        const auto& object = value.get_object();
        if (object.empty()) {
            out += "{}";
            return;
        }
        out.push_back('{');
        bool first = true;
        for (const auto& member : object) {
            if (!first) out.push_back(',');
            first = false;
            Indent(out, level + 1);
            // Serialized as a JSON string so that quotes and control characters in a key are
            // escaped.
            out += boost::json::serialize(boost::json::value(member.key()));
            out += ": ";
            WriteValue(out, member.value(), level + 1);
        }
        Indent(out, level);
        out.push_back('}');
    } else if (value.is_array()) {
        const auto& array = value.get_array();
        if (array.empty()) {
            out += "[]";
            return;
        }
        out.push_back('[');
        bool first = true;
        for (const auto& element : array) {
            if (!first) out.push_back(',');
            first = false;
            Indent(out, level + 1);
            WriteValue(out, element, level + 1);
        }
        Indent(out, level);
        out.push_back(']');
    } else {
        out += boost::json::serialize(value);
    }
}

}  // namespace

std::string IndentedJson::Write(const boost::json::value& value) {
    std::string out;
    WriteValue(out, value, 0);
    return out;
}
