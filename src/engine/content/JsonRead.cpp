/*
 * Checks JSON values and converts them to engine types, with each failed check going through Fail.
 * The functions form two layers: some convert a value, others look up a member by key and pass it
 * to a converter with the key added to the location. A fallback covers only an absent key; a
 * member that is present but of the wrong kind, null included, is a fault.
 */
#include "engine/content/JsonRead.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace engine {

namespace json = boost::json;

void JsonRead::Fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

// The reference points into the given value, which must stay alive while it is used.
const json::object& JsonRead::Object(const json::value& v, const std::string& where) {
    if (!v.is_object()) Fail(where, "an object is needed");
    return v.get_object();
}

const json::array& JsonRead::Array(const json::value& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "an array is needed");
    return v.get_array();
}

void JsonRead::OnlyKeys(const json::object& o, std::initializer_list<std::string_view> keys,
                        const std::string& where) {
    for (const auto& [key, value] : o) {
        bool known = false;
        for (auto k : keys) known = known || k == key;
        if (!known) Fail(where, "unknown key '" + std::string(key) + "'");
    }
}

std::string JsonRead::Text(const json::object& o, std::string_view key, const std::string& where) {
    if (!o.contains(key)) Fail(where, "\"" + std::string(key) + "\" is missing");
    // The key is known to be present here, so the empty fallback is never returned.
    return Text(o, key, where, {});
}

std::string JsonRead::Text(const json::object& o, std::string_view key, const std::string& where,
                           std::string fallback) {
    const auto* v = o.if_contains(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(where, "\"" + std::string(key) + "\" must be a text");
    return std::string(v->get_string());
}

// Boost.JSON keeps numbers as one of three kinds: 12 is parsed as a signed integer, 12.0 as a
// double. All are accepted, though integers beyond 2^53 may be rounded.
double JsonRead::Number(const json::value& v, const std::string& where) {
    if (v.is_double()) return v.get_double();
    if (v.is_int64()) return static_cast<double>(v.get_int64());
    if (v.is_uint64()) return static_cast<double>(v.get_uint64());
    Fail(where, "a number is needed");
}

double JsonRead::Number(const json::object& o, std::string_view key, const std::string& where,
                        double fallback) {
    const auto* v = o.if_contains(key);
    return v ? Number(*v, where + ", " + std::string(key)) : fallback;
}

float JsonRead::Float(const json::value& v, const std::string& where) {
    const double n = Number(v, where);
    // The comparison is negated so that NaN, which compares false with everything, is refused
    // together with infinities. A value such as 1e39 also fails, being above the float maximum of
    // about 3.4e38.
    if (!(std::fabs(n) <= static_cast<double>(std::numeric_limits<float>::max())))
        Fail(where, "the number is out of range");
    return static_cast<float>(n);
}

int JsonRead::Int(const json::value& v, const std::string& where) {
    constexpr auto low = std::numeric_limits<int>::min();
    constexpr auto high = std::numeric_limits<int>::max();
    // Integers are compared at full width before narrowing, so 2147483648 is refused instead of
    // wrapping to a negative int.
    if (v.is_int64()) {
        if (v.get_int64() < low || v.get_int64() > high) Fail(where, "the number is out of range");
        return static_cast<int>(v.get_int64());
    }
    // The parser uses the unsigned kind only for numbers above the signed 64-bit range, which all
    // fail here; a small unsigned value can come from JSON built in code.
    if (v.is_uint64()) {
        if (v.get_uint64() > static_cast<std::uint64_t>(high)) Fail(where, "the number is out of range");
        return static_cast<int>(v.get_uint64());
    }
    // A double is accepted when it is whole: 3.0 gives 3, 2.5 fails. NaN fails the same test
    // because it differs from itself, while infinity passes it and is stopped by the range check.
    // That check must precede the cast, which is undefined for values outside int.
    const double n = Number(v, where);
    if (std::trunc(n) != n) Fail(where, "a whole number is needed");
    if (!(n >= static_cast<double>(low) && n <= static_cast<double>(high)))
        Fail(where, "the number is out of range");
    return static_cast<int>(n);
}

float JsonRead::Float(const json::object& o, std::string_view key, const std::string& where, float fallback) {
    const auto* v = o.if_contains(key);
    return v ? Float(*v, where + ", " + std::string(key)) : fallback;
}

int JsonRead::Int(const json::object& o, std::string_view key, const std::string& where, int fallback) {
    const auto* v = o.if_contains(key);
    return v ? Int(*v, where + ", " + std::string(key)) : fallback;
}

bool JsonRead::Flag(const json::object& o, std::string_view key, const std::string& where, bool fallback) {
    const auto* v = o.if_contains(key);
    if (!v) return fallback;
    if (!v->is_bool()) Fail(where, "\"" + std::string(key) + "\" must be true or false");
    return v->get_bool();
}

const json::array* JsonRead::OptionalArray(const json::object& o, std::string_view key,
                                           const std::string& where) {
    const auto* v = o.if_contains(key);
    if (!v) return nullptr;
    // An empty array gives a valid pointer, so callers can tell it from an absent key.
    return &Array(*v, where + ", " + std::string(key));
}

Vector3 JsonRead::Vector(const json::value& v, const std::string& where) {
    const auto& a = Array(v, where);
    if (a.size() < 2 || a.size() > 3) Fail(where, "[x, y] or [x, y, z] is needed");
    // With two numbers z becomes 0, so [1, 2] gives (1, 2, 0).
    return {Float(a[0], where), Float(a[1], where), a.size() == 3 ? Float(a[2], where) : 0.0f};
}

Color JsonRead::Color(const json::value& v, const std::string& where) {
    const auto& a = Array(v, where);
    if (a.size() < 3 || a.size() > 4) Fail(where, "[r, g, b] or [r, g, b, a] is needed");
    auto n = [&](std::size_t i) { return Float(a[i], where); };
    // Alpha defaults to 1, so [1, 0, 0] is opaque red. Components are checked only against the
    // float range and are not clamped to 0..1.
    return {n(0), n(1), n(2), a.size() == 4 ? n(3) : 1.0f};
}

json::value JsonRead::Parse(std::string_view text, const std::string& where) {
    boost::system::error_code error;
    // This overload reports bad syntax through the error code, which lets it be rethrown as the
    // same exception type as other faults. Extra text after the first value is an error too.
    json::value data = json::parse(text, error);
    if (error) Fail(where, "not JSON: " + error.message());
    return data;
}

}  // namespace engine
