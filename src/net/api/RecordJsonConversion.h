#pragma once

// The one place that says how JSON converts into record fields. Include it only in the
// sources that instantiate conversions (KESTROM_RECORD_CONVERSIONS below).
//
// Accepted shapes, per declared field type:
//   bool                 a JSON boolean only.
//   int (32-bit)         a JSON integer within [-2^31, 2^31-1], or a double with no
//                        fractional part in that range (5.0 reads as 5).
//   std::int64_t         a JSON integer within the 64-bit signed range, or an integral
//                        double below 2^63 in magnitude.
//   float                any JSON number whose magnitude fits a float (rounded to the
//                        nearest float); larger finite numbers fail.
//   double               any finite JSON number (an integer beyond 2^53 is rounded to
//                        the nearest double); for epoch seconds, which a float cannot hold.
//   std::string          a JSON string only; numbers are not turned into text.
//   DescriptionParam     a JSON string, integer (up to 2^63-1) or double.
//   std::vector<T>       a JSON array whose elements each convert to T.
//   StringMap<T>         a JSON object whose member values each convert to T.
//   record               a JSON object; members are matched by JSON name, undeclared
//                        members are ignored, absent members leave the field as it is.
//   std::optional<T>     absent or null give no value; anything else converts as T.
//   SharedValue<T>       converts as T into the shared value.
// A JSON null reads as the empty value of a text, list, map or record field, like an
// absent member. It is no number and no flag: null for a number or a flag fails (so
// {"code": null} is no success); a field the server may send as null is declared
// optional. Everything else fails too: a string where a number is declared, a number out of range or with a fraction where an integer is
// declared, an array where a record is expected, and so on. A failure throws
// ParseException whose message names the top record, the member path, the record that
// declares the member and what was found, e.g.
//   WorldConfigResponse.missions[3].reward[0].count: expected a 32-bit integer, got the
//   string "5" (member "count" of SubclassReward)

#include "net/api/ParseException.h"
#include "net/api/RecordFields.h"
#include "net/api/RecordJson.h"
#include "net/api/RecordTypes.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace RecordJson::Detail {

// A conversion failure on its way up to the record that was asked for; each level it
// passes adds its member name or index to the path.
struct ConversionError : std::exception {
    explicit ConversionError(std::string detail) : Detail(std::move(detail)) {}
    const char* what() const noexcept override { return Detail.c_str(); }

    std::string Detail;
    std::string Path;
    std::string_view Record;
    std::string_view Member;
};

[[noreturn]] void Fail(std::string_view expected, const boost::json::value& found);
[[noreturn]] void FailRange(std::string_view expected, const boost::json::value& found);
std::string DescribeFailure(std::string_view record, const ConversionError& error);
// Each level a failure passes adds its step in front of the path.
void PrependMember(ConversionError& error, std::string_view record, std::string_view member);
void PrependIndex(ConversionError& error, std::size_t index);
void PrependKey(ConversionError& error, std::string_view key);

int ReadInt32(const boost::json::value& json);
std::int64_t ReadInt64(const boost::json::value& json);
float ReadFloat(const boost::json::value& json);
double ReadDouble(const boost::json::value& json);
DescriptionParam ReadParam(const boost::json::value& json);
boost::json::value WriteParam(const DescriptionParam& param);

template <class T>
concept Record = requires {
    T::RecordFields();
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<SharedValue<T>> : std::true_type {};

// What a field of type T expects, as failure messages name it.
template <class T>
constexpr std::string_view ExpectedShape() {
    if constexpr (std::is_same_v<T, bool>) {
        return "a boolean";
    } else if constexpr (std::is_same_v<T, int>) {
        return "a 32-bit integer";
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return "a 64-bit integer";
    } else if constexpr (std::is_same_v<T, float>) {
        return "a 32-bit float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "a 64-bit float";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "a text";
    } else if constexpr (std::is_same_v<T, DescriptionParam>) {
        return "a number or a text";
    } else if constexpr (IsOptional<T>::value || IsShared<T>::value) {
        return ExpectedShape<typename T::value_type>();
    } else if constexpr (IsVector<T>::value) {
        return "a list";
    } else if constexpr (IsStringMap<T>::value) {
        return "a map (an object)";
    } else {
        return "a record (an object)";
    }
}

template <class T>
void Read(const boost::json::value& json, T& out);

// Whether a JSON null converts to a field of type T (as its empty value).
template <class T>
constexpr bool NullConverts() {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> ||
                  std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return false;
    } else if constexpr (IsShared<T>::value) {
        return NullConverts<typename T::value_type>();
    } else {
        return true;
    }
}

template <Record T, class Field>
void ReadField(const boost::json::object& object, T& out, const Field& field) {
    const boost::json::value* member = object.if_contains(field.JsonName);
    if (member == nullptr) return;
    try {
        Read(*member, out.*(field.Pointer));
    } catch (ConversionError& error) {
        PrependMember(error, T::RecordName, field.JsonName);
        throw;
    }
}

template <Record T>
void ReadFields(const boost::json::object& object, T& out) {
    using Base = typename T::RecordBase;
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "a record's declared base must be its C++ base");
        ReadFields<Base>(object, static_cast<Base&>(out));
    }
    std::apply([&](const auto&... field) { (ReadField(object, out, field), ...); }, T::RecordFields());
}

template <class T>
void Read(const boost::json::value& json, T& out) {
    if (json.is_null()) {
        if constexpr (!NullConverts<T>()) {
            Fail(ExpectedShape<T>(), json);
        } else if constexpr (IsShared<T>::value) {
            *out = {};
        } else {
            out = T{};
        }
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_bool()) Fail(ExpectedShape<T>(), json);
        out = json.get_bool();
    } else if constexpr (std::is_same_v<T, int>) {
        out = ReadInt32(json);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        out = ReadInt64(json);
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadFloat(json);
    } else if constexpr (std::is_same_v<T, double>) {
        out = ReadDouble(json);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) Fail(ExpectedShape<T>(), json);
        const auto& s = json.get_string();
        out.assign(s.data(), s.size());
    } else if constexpr (std::is_same_v<T, DescriptionParam>) {
        out = ReadParam(json);
    } else if constexpr (IsOptional<T>::value) {
        Read(json, out.emplace());
    } else if constexpr (IsShared<T>::value) {
        Read(json, *out);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) Fail(ExpectedShape<T>(), json);
        const auto& array = json.get_array();
        out.clear();
        out.resize(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            try {
                if constexpr (std::is_same_v<typename T::value_type, bool>) {
                    bool flag = false;  // std::vector<bool> has no element references
                    Read(array[i], flag);
                    out[i] = flag;
                } else {
                    Read(array[i], out[i]);
                }
            } catch (ConversionError& error) {
                PrependIndex(error, i);
                throw;
            }
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) Fail(ExpectedShape<T>(), json);
        out.clear();
        for (const auto& member : json.get_object()) {
            const std::string_view key(member.key().data(), member.key().size());
            auto& slot = out[std::string(key)];
            try {
                Read(member.value(), slot);
            } catch (ConversionError& error) {
                PrependKey(error, key);
                throw;
            }
        }
    } else if constexpr (Record<T>) {
        if (!json.is_object()) Fail(ExpectedShape<T>(), json);
        ReadFields(json.get_object(), out);
    } else {
        static_assert(sizeof(T) == 0, "no JSON conversion for this field type");
    }
}

template <class T>
boost::json::value Write(const T& value);

template <Record T>
void WriteFields(const T& record, boost::json::object& object) {
    using Base = typename T::RecordBase;
    if constexpr (!std::is_void_v<Base>) WriteFields<Base>(static_cast<const Base&>(record), object);
    std::apply(
        [&](const auto&... field) { ((object[field.JsonName] = Write(record.*(field.Pointer))), ...); },
        T::RecordFields());
}

template <class T>
boost::json::value Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return boost::json::string(value);
    } else if constexpr (std::is_same_v<T, DescriptionParam>) {
        return WriteParam(value);
    } else if constexpr (IsOptional<T>::value) {
        if (!value) return nullptr;
        return Write(*value);
    } else if constexpr (IsShared<T>::value) {
        return Write(*value);
    } else if constexpr (IsVector<T>::value) {
        boost::json::array array;
        array.reserve(value.size());
        for (const auto& element : value) array.push_back(Write(element));
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        boost::json::object object;
        object.reserve(value.size());
        for (const auto& [key, element] : value) object[key] = Write(element);
        return object;
    } else if constexpr (Record<T>) {
        boost::json::object object;
        WriteFields(value, object);
        return object;
    } else {
        static_assert(sizeof(T) == 0, "no JSON conversion for this field type");
    }
}

}  // namespace RecordJson::Detail

namespace RecordJson {

template <class T>
T FromJson(const boost::json::value& json) {
    static_assert(Detail::Record<T>, "FromJson converts records only");
    T record;
    try {
        if (!json.is_object()) Detail::Fail("a record (an object)", json);
        Detail::Read(json, record);
    } catch (const Detail::ConversionError& error) {
        throw ParseException(Detail::DescribeFailure(T::RecordName, error), std::current_exception());
    }
    return record;
}

template <class T>
boost::json::value ToJson(const T& record) {
    static_assert(Detail::Record<T>, "ToJson writes records only");
    return Detail::Write(record);
}

}  // namespace RecordJson

// Instantiates both conversions of a record; used once per record in its family's source.
#define KESTROM_RECORD_CONVERSIONS(Type)                                 \
    template Type RecordJson::FromJson<Type>(const boost::json::value&); \
    template boost::json::value RecordJson::ToJson<Type>(const Type&);
