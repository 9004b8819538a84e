#pragma once

#include <boost/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devserver/Switches.h"

namespace devserver {

// What every scripted step has, whatever it publishes: the trigger that plays it, the
// switch it needs on ("when") or off ("unless"), and the call's own answer in place of the
// procedure's usual one.
struct ScriptStep {
    using Failure = std::function<std::runtime_error(const std::string&)>;

    std::string On;
    // The option name of a switch; empty: any.
    std::string When;
    std::string Unless;
    std::optional<boost::json::array> Answer;

    bool AppliesTo(const Switches& switches) const;

    // Reads "on", "when", "unless" and "answer" of one entry of a script's "steps"; throws
    // what `fail` makes of the fault, named after `where`.
    static ScriptStep Read(const boost::json::value& entry, const std::string& where, const Failure& fail);
};

// The index of the first step from `from` on that applies to the switches; none when the
// script is over.
template <class Step>
std::optional<std::size_t> NextScriptStep(const std::vector<Step>& steps, std::size_t from,
                                          const Switches& switches) {
    for (std::size_t i = from; i < steps.size(); ++i)
        if (steps[i].AppliesTo(switches)) return i;
    return std::nullopt;
}

}  // namespace devserver
