/*
 * Writes JSON values as compact text with its own number form and reads them back with range
 * checks. Serialize walks the value tree through Append, which handles floating-point numbers and
 * container punctuation itself and leaves the rest to boost::json. On the way back, Parse rejects
 * malformed text, and the Read functions call Fail when a parsed value has the wrong kind or
 * range. No state is kept between calls.
 */
#include "core/storage/StorageJson.h"

#include <boost/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace StorageJson {

namespace {

// A decimal point for an integral-looking number, so the text reads back as a float.
std::string WithPoint(std::string text) {
    // "7" becomes "7.0"; "0.5" and "1e+20" already read back as floating point and stay as they
    // are.
    if (text.find_first_of(".eE") == std::string::npos &&
        text.find_first_of("0123456789") != std::string::npos)
        text += ".0";
    return text;
}

std::string DoubleText(double value) {
    if (!std::isfinite(value)) return "null";  // JSON has no infinities; they read back as absent
    char buffer[64];
    const float narrow = static_cast<float>(value);
    std::to_chars_result result;
    // A float widened to double keeps its short form: 0.1f, held as 0.10000000149011612, is
    // written as "0.1". Values that need a double's precision take the other branch.
    if (static_cast<double>(narrow) == value) {
        result = std::to_chars(buffer, buffer + sizeof buffer, narrow);
    } else {
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    return WithPoint(std::string(buffer, result.ptr));
}

void Append(std::string& out, const boost::json::value& value) {
    switch (value.kind()) {
        case boost::json::kind::double_:
            out += DoubleText(value.get_double());
            return;
        case boost::json::kind::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value.get_array()) {
                if (!first) out += ',';
                first = false;
                Append(out, element);
            }
            out += ']';
            return;
        }
        case boost::json::kind::object: {
            out += '{';
            bool first = true;
            for (const auto& member : value.get_object()) {
                if (!first) out += ',';
                first = false;
                // The key goes through boost::json for its quotes and escapes; a quotation mark
                // inside it would otherwise end the name early.
                out += boost::json::serialize(boost::json::string(member.key()));
                out += ':';
                Append(out, member.value());
            }
            out += '}';
            return;
        }
        default:
            out += boost::json::serialize(value);
            return;
    }
}

std::string Describe(const boost::json::value& found) {
    std::string text = boost::json::serialize(found);
    // Keeps exception messages short when the stored value is a large list or record.
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

}  // namespace

std::string Serialize(const boost::json::value& value) {
    std::string out;
    Append(out, value);
    return out;
}

boost::json::value Parse(const std::string& text) {
    // With the error code overload a syntax error is reported here and rethrown as ParseException,
    // not as a boost exception.
    boost::system::error_code ec;
    boost::json::value value = boost::json::parse(text, ec);
    if (ec) throw ParseException("The stored text is not JSON: " + ec.message());
    return value;
}

std::string FloatText(float value) {
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return WithPoint(std::string(buffer, result.ptr));
}

void Fail(const char* expected, const boost::json::value& found) {
    throw ParseException(std::string("The stored value is not ") + expected + ": " + Describe(found));
}

// Accepts a whole number in whichever of the three kinds the parser chose, so 3.0 reads as 3 while
// 3.5 fails. Values outside low to high fall through to Fail, which does not return.
std::int64_t ReadInteger(const boost::json::value& json, std::int64_t low, std::int64_t high,
                         const char* expected) {
    if (json.is_int64()) {
        const std::int64_t value = json.get_int64();
        if (value >= low && value <= high) return value;
    } else if (json.is_uint64()) {
        const std::uint64_t value = json.get_uint64();
        // An unsigned value cannot lie below a negative low, so the upper bound is enough.
        if (value <= static_cast<std::uint64_t>(high)) return static_cast<std::int64_t>(value);
    } else if (json.is_double()) {
        const double value = json.get_double();
        // The strict bound matters for 64 bits: INT64_MAX as a double rounds up to 2^63, so the
        // check against high alone would let 2^63 through and the cast would overflow.
        if (std::trunc(value) == value && value >= static_cast<double>(low) &&
            value < -static_cast<double>(low))
            if (value <= static_cast<double>(high)) return static_cast<std::int64_t>(value);
    }
    Fail(expected, json);
}

double ReadNumber(const boost::json::value& json) {
    if (json.is_double()) return json.get_double();
    if (json.is_int64()) return static_cast<double>(json.get_int64());
    if (json.is_uint64()) return static_cast<double>(json.get_uint64());
    Fail("a number", json);
}

float ReadFloat(const boost::json::value& json) {
    const double value = ReadNumber(json);
    // Checked before narrowing, since converting a double outside the float range is undefined.
    // Mere loss of precision is accepted.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail("a 32-bit float", json);
    return static_cast<float>(value);
}

}  // namespace StorageJson
