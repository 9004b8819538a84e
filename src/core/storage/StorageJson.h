#pragma once

#include <boost/json/value.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "net/api/ParseException.h"
#include "net/api/RecordJson.h"

// The JSON text form of stored values: compact, with 32-bit floats always written with a
// decimal point (1 is "1.0"), enumerations as their integer value, lists and sets as
// arrays, text-keyed maps and records as objects. Reading is strict, but for a number read
// as a flag (true when not zero): a text that does not convert into the asked type throws
// ParseException.
namespace StorageJson {

// Compact text of a JSON value; a number that a 32-bit float holds exactly is written in
// the float's shortest form, and every non-integer number keeps a decimal point.
std::string Serialize(const boost::json::value& value);
// Throws ParseException for text that is not JSON.
boost::json::value Parse(const std::string& text);
// The number written the way the storage table asks for a 32-bit float.
std::string FloatText(float value);

[[noreturn]] void Fail(const char* expected, const boost::json::value& found);

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsSet : std::false_type {};
template <class T>
struct IsSet<std::set<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class T>
struct IsMap<std::map<std::string, T>> : std::true_type {};

template <class T>
concept Record = requires {
    T::RecordFields();
};

template <class T>
boost::json::value ToValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return boost::json::value(value);
    } else if constexpr (std::is_enum_v<T>) {
        return boost::json::value(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return boost::json::value(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return boost::json::value(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        return boost::json::value(std::string(value));
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        boost::json::array array;
        for (const auto& element : value) array.push_back(ToValue(element));
        return array;
    } else if constexpr (IsMap<T>::value) {
        boost::json::object object;
        for (const auto& [key, element] : value) object[key] = ToValue(element);
        return object;
    } else {
        static_assert(Record<T>, "a stored value is a plain value, a container or a record");
        return RecordJson::ToJson(value);
    }
}

std::int64_t ReadInteger(const boost::json::value& json, std::int64_t low, std::int64_t high,
                         const char* expected);
double ReadNumber(const boost::json::value& json);
// A number beyond the range of a 32-bit float does not convert into one.
float ReadFloat(const boost::json::value& json);

template <class T>
T FromValue(const boost::json::value& json) {
    if constexpr (std::is_same_v<T, bool>) {
        // Some flags are written as integers; any number other than zero reads as true.
        if (json.is_number()) return ReadNumber(json) != 0.0;
        if (!json.is_bool()) Fail("a boolean", json);
        return json.get_bool();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        return static_cast<T>(FromValue<U>(json));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return static_cast<T>(ReadInteger(json, INT32_MIN, INT32_MAX, "a 32-bit integer"));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(ReadInteger(json, INT64_MIN, INT64_MAX, "a 64-bit integer"));
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadFloat(json);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(ReadNumber(json));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) Fail("a text", json);
        return std::string(json.get_string());
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        if (!json.is_array()) Fail("a list", json);
        T result;
        for (const auto& element : json.get_array()) {
            if constexpr (IsVector<T>::value) {
                result.push_back(FromValue<typename T::value_type>(element));
            } else {
                result.insert(FromValue<typename T::value_type>(element));
            }
        }
        return result;
    } else if constexpr (IsMap<T>::value) {
        if (!json.is_object()) Fail("a map (an object)", json);
        T result;
        for (const auto& member : json.get_object())
            result.emplace(std::string(member.key()), FromValue<typename T::mapped_type>(member.value()));
        return result;
    } else {
        static_assert(Record<T>, "a stored value is a plain value, a container or a record");
        if (!json.is_object()) Fail("a record (an object)", json);
        return RecordJson::FromJson<T>(json);
    }
}

template <class T>
std::string Write(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return FloatText(value);
    } else {
        return Serialize(ToValue(value));
    }
}

template <class T>
T Read(const std::string& text) {
    return FromValue<T>(Parse(text));
}

}  // namespace StorageJson
