/*
 * Collects named call arguments of mixed types and converts them to a JSON object. Both the
 * constructor and the chainable Add go through one path that keeps each key unique.
 */
#include "net/CallArguments.h"

#include <boost/json/array.hpp>
#include <boost/json/value.hpp>

namespace {

// std::visit needs a usable overload here for each type that CallArgument can hold.
struct ToJson {
    boost::json::value operator()(std::nullptr_t) const { return nullptr; }
    boost::json::value operator()(const std::string& s) const { return boost::json::string(s); }
    boost::json::value operator()(int i) const { return i; }
    boost::json::value operator()(bool b) const { return b; }
    boost::json::value operator()(const std::vector<std::string>& list) const {
        boost::json::array a;
        a.reserve(list.size());
        for (const auto& s : list) a.emplace_back(boost::json::string(s));
        return a;
    }
};

}  // namespace

CallArguments::CallArguments(std::initializer_list<std::pair<std::string, CallArgument>> entries) {
    for (const auto& [key, value] : entries) Add(key, value);
}

CallArguments& CallArguments::Add(std::string key, CallArgument value) {
    // A repeated key replaces the value but keeps its place: a=1, b=2, a=3 ends as a=3, b=2.
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
    return *this;
}

boost::json::object CallArguments::ToJsonObject() const {
    boost::json::object object;
    object.reserve(_entries.size());
    // Keys are already unique, so each assignment creates a new member.
    for (const auto& [key, value] : _entries) object[key] = std::visit(ToJson{}, value);
    return object;
}
