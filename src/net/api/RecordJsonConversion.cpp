/*
 * Converts single JSON values into numbers and description parameters, and words the failures of
 * the whole conversion. The templates in RecordJsonConversion.h call the Read functions for fields
 * of those types; a value that does not fit goes to Fail or FailRange, which throw a
 * ConversionError holding only the detail. As the error climbs, the Prepend functions put each
 * level's member, index or key in front of its path, and DescribeFailure finally joins record
 * name, path and detail. No state is kept between calls: the error carries all of it.
 */
#include "net/api/RecordJsonConversion.h"

#include <boost/json/serialize.hpp>

#include <cfloat>
#include <cmath>
#include <limits>

namespace RecordJson::Detail {

namespace {

// What was found, for the message: the kind and, when short, the value itself.
std::string Describe(const boost::json::value& found) {
    constexpr std::size_t maxShown = 40;
    switch (found.kind()) {
        case boost::json::kind::null:
            return "null";
        case boost::json::kind::bool_:
            return found.get_bool() ? "the boolean true" : "the boolean false";
        case boost::json::kind::int64:
        case boost::json::kind::uint64:
        case boost::json::kind::double_:
            return "the number " + boost::json::serialize(found);
        case boost::json::kind::string: {
            std::string text = boost::json::serialize(found);
            // The limit counts bytes of the serialised form, so the opening quote and any escapes
            // use it up too; a shortened text ends in dots without its closing quote.
            if (text.size() > maxShown) text = text.substr(0, maxShown) + "...";
            return "the text " + text;
        }
        case boost::json::kind::array:
            return "a list";
        case boost::json::kind::object:
            return "an object";
    }
    return "an unknown value";
}

// A double holding a whole number within [low, high]; values at the edges of the 64-bit
// range are compared as doubles, so high must be exactly representable or rounded down.
bool WholeWithin(double d, double low, double high) {
    // The finite test comes first because trunc(infinity) equals infinity and would pass as whole.
    return std::isfinite(d) && std::trunc(d) == d && d >= low && d <= high;
}

}  // namespace

// Leaves Path, Record and Member empty, since only the callers know where the value sits. A text
// "5" in an int field gives: expected a 32-bit integer, got the text "5".
void Fail(std::string_view expected, const boost::json::value& found) {
    throw ConversionError("expected " + std::string(expected) + ", got " + Describe(found));
}

void FailRange(std::string_view expected, const boost::json::value& found) {
    throw ConversionError("expected " + std::string(expected) + ", got " + Describe(found) +
                          ", which is out of its range");
}

std::string DescribeFailure(std::string_view record, const ConversionError& error) {
    std::string message(record);
    // The path already starts with a dot or a bracket, so it follows the record name without a
    // separator.
    message += error.Path;
    message += ": ";
    message += error.Detail;
    // Record stays empty when the failure lies outside any member, as when the top value is a
    // list; the closing part is then left out.
    if (!error.Record.empty()) {
        message += " (member \"";
        message += error.Member;
        message += "\" of ";
        message += error.Record;
        message += ")";
    }
    return message;
}

namespace {

// Steps are added from the innermost level outwards: "" becomes ".count", then "[0].count", then
// ".reward[0].count".
void Prepend(ConversionError& error, std::string_view a, std::string_view b, std::string_view c) {
    std::string path;
    path.reserve(a.size() + b.size() + c.size() + error.Path.size());
    path.append(a).append(b).append(c).append(error.Path);
    error.Path = std::move(path);
}

}  // namespace

void PrependMember(ConversionError& error, std::string_view record, std::string_view member) {
    Prepend(error, ".", member, "");
    // The first call comes from the innermost member, and that one is kept; outer levels only
    // lengthen the path. Record and Member are views, so the names passed in must outlive the
    // error, as the literals in a record's field list do.
    if (error.Record.empty()) {
        error.Record = record;
        error.Member = member;
    }
}

void PrependIndex(ConversionError& error, std::size_t index) {
    Prepend(error, "[", std::to_string(index), "]");
}

void PrependKey(ConversionError& error, std::string_view key) {
    // The key is copied into the path as it stands, without escaping, so the view need not outlive
    // this call.
    Prepend(error, "[\"", key, "\"]");
}

int ReadInt32(const boost::json::value& json) {
    constexpr auto low = std::numeric_limits<int>::min();
    constexpr auto high = std::numeric_limits<int>::max();
    switch (json.kind()) {
        case boost::json::kind::int64: {
            const std::int64_t v = json.get_int64();
            if (v < low || v > high) FailRange("a 32-bit integer", json);
            return static_cast<int>(v);
        }
        case boost::json::kind::uint64: {
            // Compared as unsigned: casting the value to a signed type first could turn a huge
            // number into a negative one that passes.
            if (json.get_uint64() > static_cast<std::uint64_t>(high)) FailRange("a 32-bit integer", json);
            return static_cast<int>(json.get_uint64());
        }
        case boost::json::kind::double_: {
            const double d = json.get_double();
            // A fraction is a wrong kind of value and a whole number that is too big is a range
            // failure: 5.5 stops here, 3000000000.0 passes on to the range test, and 5.0 reads as
            // 5.
            if (!std::isfinite(d) || std::trunc(d) != d) Fail("a 32-bit integer", json);
            if (!WholeWithin(d, low, high)) FailRange("a 32-bit integer", json);
            return static_cast<int>(d);
        }
        default:
            Fail("a 32-bit integer", json);
    }
}

std::int64_t ReadInt64(const boost::json::value& json) {
    // 2^63 is exact as a double; every whole double below it in magnitude fits.
    constexpr double limit = 9223372036854775808.0;
    switch (json.kind()) {
        case boost::json::kind::int64:
            return json.get_int64();
        case boost::json::kind::uint64:
            if (json.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                FailRange("a 64-bit integer", json);
            return static_cast<std::int64_t>(json.get_uint64());
        case boost::json::kind::double_: {
            const double d = json.get_double();
            if (!std::isfinite(d) || std::trunc(d) != d) Fail("a 64-bit integer", json);
            // The bounds are uneven on purpose of the type: -2^63 is a valid int64 and passes,
            // while 2^63 is one too many and fails. The test must precede the cast, which is
            // undefined for a double out of range.
            if (d >= limit || d < -limit) FailRange("a 64-bit integer", json);
            return static_cast<std::int64_t>(d);
        }
        default:
            Fail("a 64-bit integer", json);
    }
}

float ReadFloat(const boost::json::value& json) {
    switch (json.kind()) {
        case boost::json::kind::int64:
            // No range test is needed: even the largest 64-bit integer is far below FLT_MAX, so
            // only precision can be lost.
            return static_cast<float>(json.get_int64());
        case boost::json::kind::uint64:
            return static_cast<float>(json.get_uint64());
        case boost::json::kind::double_: {
            const double d = json.get_double();
            // Tested before narrowing, because a double beyond the float range has no defined
            // float value.
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
                FailRange("a 32-bit float", json);
            return static_cast<float>(d);
        }
        default:
            Fail("a 32-bit float", json);
    }
}

double ReadDouble(const boost::json::value& json) {
    switch (json.kind()) {
        case boost::json::kind::int64:
            return static_cast<double>(json.get_int64());
        case boost::json::kind::uint64:
            return static_cast<double>(json.get_uint64());
        case boost::json::kind::double_: {
            const double d = json.get_double();
            if (!std::isfinite(d)) FailRange("a 64-bit float", json);
            return d;
        }
        default:
            Fail("a 64-bit float", json);
    }
}

// Keeps the kind that the JSON had: 5 becomes an integer and 5.0 stays a double. A null met by
// Detail::Read never gets here, as it already became the empty parameter there; a boolean, list or
// object fails.
DescriptionParam ReadParam(const boost::json::value& json) {
    switch (json.kind()) {
        case boost::json::kind::string:
            return std::string(json.get_string());
        case boost::json::kind::int64:
            return json.get_int64();
        case boost::json::kind::uint64:
            if (json.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                FailRange("a number or a text", json);
            return static_cast<std::int64_t>(json.get_uint64());
        case boost::json::kind::double_:
            return json.get_double();
        default:
            // Fail does not return, so the function needs no value after the switch.
            Fail("a number or a text", json);
    }
}

boost::json::value WriteParam(const DescriptionParam& param) {
    // The inverse of ReadParam: visiting the variant writes the alternative it holds, so an
    // integer goes out as an integer and a text as a text.
    return std::visit(
        [](const auto& v) -> boost::json::value {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return boost::json::string(v);
            } else {
                return v;
            }
        },
        param);
}

}  // namespace RecordJson::Detail
