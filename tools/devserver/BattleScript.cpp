/*
 * Turns a parsed JSON script into a BattleScript and finds the next step to play. FromJson checks
 * members as it reads them and throws at the first wrong one, so a caller gets a complete script
 * or an exception. A script that borrows its steps returns early with none of its own, and
 * NextStep finds nothing in it until PlayStepsOf has copied them in.
 */
#include "devserver/BattleScript.h"

#include <stdexcept>

namespace devserver {

namespace json = boost::json;

namespace {

// The batches of the member `key`; `fail` builds the error, which names `where`.
template <class Fail>
std::vector<json::array> Batches(const json::value& member, const std::string& where, const char* key,
                                 const Fail& fail) {
    // Callers come here only when the member exists. An empty list is valid and yields no batches.
    if (!member.is_array()) throw fail(where + ": \"" + key + "\" is not a list of batches");
    std::vector<json::array> batches;
    for (const json::value& batch : member.get_array()) {
        if (!batch.is_array()) throw fail(where + ": a batch is not a list of atoms");
        batches.push_back(batch.get_array());
    }
    return batches;
}

}  // namespace

BattleScript BattleScript::FromJson(const json::value& script, const std::string& path) {
    const auto fail = [&path](const std::string& what) {
        return std::runtime_error("The battle script " + path + ": " + what);
    };
    if (!script.is_object()) throw fail("not a JSON object");
    const json::object& members = script.get_object();
    const json::value* id = members.if_contains("battle_id");
    // Missing, not a text and empty all end in the same error, since the topic is built from this
    // id.
    if (!id || !id->is_string() || id->get_string().empty()) throw fail("\"battle_id\" is not a text");
    BattleScript result;
    result._battleId = std::string(id->get_string());
    if (const json::value* onConnect = members.if_contains("on_connect")) {
        if (!onConnect->is_object()) throw fail("\"on_connect\" is not an object");
        result._onConnect = onConnect->get_object();
    }
    if (const json::value* stepsOf = members.if_contains("steps_of")) {
        if (!stepsOf->is_string() || stepsOf->get_string().empty()) throw fail("\"steps_of\" is not a text");
        // Tests for presence alone, so even a null "steps" or "restart" is refused next to
        // "steps_of".
        if (members.contains("steps") || members.contains("restart"))
            throw fail("\"steps_of\" comes without \"steps\" and \"restart\"");
        result._stepsOf = std::string(stepsOf->get_string());
        return result;
    }
    const json::value* steps = members.if_contains("steps");
    if (!steps || !steps->is_array()) throw fail("\"steps\" is not a list");
    for (std::size_t i = 0; i < steps->get_array().size(); ++i) {
        const json::value& entry = steps->get_array()[i];
        // Steps are counted from 0 in error messages.
        const std::string where = "step " + std::to_string(i);
        Step step{ScriptStep::Read(entry, where, fail), {}};
        if (step.On == RESTART || step.On == LEAVE)
            throw fail(where + ": \"" + step.On + "\" starts the script again and triggers no step");
        // get_object makes no check of its own, so the entry must already have passed
        // ScriptStep::Read as an object.
        const json::object& fields = entry.get_object();
        if (const json::value* publish = fields.if_contains("publish"))
            step.Publish = Batches(*publish, where, "publish", fail);
        result._steps.push_back(std::move(step));
    }
    // Optional: without it a restart publishes nothing.
    if (const json::value* restart = members.if_contains("restart"))
        result._restart = Batches(*restart, "the restart", "restart", fail);
    return result;
}

std::optional<std::size_t> BattleScript::NextStep(std::size_t from, const Switches& switches) const {
    return NextScriptStep(_steps, from, switches);
}

}  // namespace devserver
