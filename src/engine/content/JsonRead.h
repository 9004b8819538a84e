#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <boost/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// Reading content data with faults that say where they are: every failure throws
// std::invalid_argument("<where>: <what>").
class JsonRead {
public:
    [[noreturn]] static void Fail(const std::string& where, const std::string& what);

    static const boost::json::object& Object(const boost::json::value& v, const std::string& where);
    static const boost::json::array& Array(const boost::json::value& v, const std::string& where);
    // Refuses keys outside `keys`, so a misspelt key is a fault rather than ignored.
    static void OnlyKeys(const boost::json::object& o, std::initializer_list<std::string_view> keys,
                         const std::string& where);

    // A member: required ones fail when absent; optional ones give `fallback`.
    static std::string Text(const boost::json::object& o, std::string_view key, const std::string& where);
    static std::string Text(const boost::json::object& o, std::string_view key, const std::string& where,
                            std::string fallback);
    static double Number(const boost::json::object& o, std::string_view key, const std::string& where,
                         double fallback);
    static bool Flag(const boost::json::object& o, std::string_view key, const std::string& where,
                     bool fallback);
    // Null when absent.
    static const boost::json::array* OptionalArray(const boost::json::object& o, std::string_view key,
                                                   const std::string& where);

    static double Number(const boost::json::value& v, const std::string& where);
    // Checked before converting: a float refuses what a float cannot hold, an int what is
    // no whole number in its range.
    static float Float(const boost::json::value& v, const std::string& where);
    static int Int(const boost::json::value& v, const std::string& where);
    static float Float(const boost::json::object& o, std::string_view key, const std::string& where,
                       float fallback);
    static int Int(const boost::json::object& o, std::string_view key, const std::string& where,
                   int fallback);
    // [x, y] or [x, y, z].
    static Vector3 Vector(const boost::json::value& v, const std::string& where);
    // [r, g, b] or [r, g, b, a].
    static engine::Color Color(const boost::json::value& v, const std::string& where);

    static boost::json::value Parse(std::string_view text, const std::string& where);
};

}  // namespace engine
