#pragma once

#include <boost/json/object.hpp>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One argument of a server call: a text (nullptr for a null text), a 32-bit integer, a
// flag or a list of texts.
using CallArgument = std::variant<std::nullptr_t, std::string, int, bool, std::vector<std::string>>;

// The arguments of a server call in the order they were added; they travel as one JSON
// object with a member per argument, in that order.
class CallArguments {
public:
    CallArguments() = default;
    CallArguments(std::initializer_list<std::pair<std::string, CallArgument>> entries);

    // A key added again keeps its first place and takes the new value.
    CallArguments& Add(std::string key, CallArgument value);

    bool Empty() const { return _entries.empty(); }
    boost::json::object ToJsonObject() const;

private:
    std::vector<std::pair<std::string, CallArgument>> _entries;
};
