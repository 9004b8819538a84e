/*
 * Decides whether a scripted step applies and reads the fields that step kinds share. Read checks
 * switch names while loading, which lets AppliesTo look them up later without reporting errors.
 */
#include "devserver/ScriptStep.h"

namespace devserver {

namespace json = boost::json;

bool ScriptStep::AppliesTo(const Switches& switches) const {
    const bool* when = When.empty() ? nullptr : switches.Flag(When);
    // A null pointer means no condition, so an empty name never blocks the step. When both are
    // given, both must hold.
    const bool* unless = Unless.empty() ? nullptr : switches.Flag(Unless);
    return (!when || *when) && (!unless || !*unless);
}

ScriptStep ScriptStep::Read(const json::value& entry, const std::string& where, const Failure& fail) {
    const json::value* on = entry.is_object() ? entry.get_object().if_contains("on") : nullptr;
    if (!on || !on->is_string() || on->get_string().empty()) throw fail(where + " has no procedure \"on\"");
    ScriptStep step;
    step.On = std::string(on->get_string());
    const json::object& fields = entry.get_object();
    for (auto [key, condition] : {std::pair{"when", &step.When}, std::pair{"unless", &step.Unless}}) {
        const json::value* name = fields.if_contains(key);
        if (!name) continue;
        // A default Switches serves only to test that the name exists; its value is irrelevant.
        if (!name->is_string() || !Switches{}.Flag(name->get_string()))
            throw fail(where + ": \"" + key + "\" names no switch");
        *condition = std::string(name->get_string());
    }
    if (const json::value* answer = fields.if_contains("answer")) {
        if (!answer->is_array()) throw fail(where + ": \"answer\" is not a list of positional arguments");
        // An empty list still counts as an answer, unlike a missing "answer".
        step.Answer = answer->get_array();
    }
    return step;
}

}  // namespace devserver
