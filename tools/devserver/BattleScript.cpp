#include "devserver/BattleScript.h"

#include <stdexcept>

namespace devserver {

namespace json = boost::json;

BattleScript BattleScript::FromJson(const json::value& script, const std::string& path) {
    const auto fail = [&path](const std::string& what) {
        return std::runtime_error("The battle script " + path + ": " + what);
    };
    if (!script.is_object()) throw fail("not a JSON object");
    const json::object& members = script.get_object();
    const json::value* id = members.if_contains("battle_id");
    if (!id || !id->is_string() || id->get_string().empty()) throw fail("\"battle_id\" is not a text");
    const json::value* steps = members.if_contains("steps");
    if (!steps || !steps->is_array()) throw fail("\"steps\" is not a list");

    BattleScript result;
    result._battleId = std::string(id->get_string());
    for (std::size_t i = 0; i < steps->get_array().size(); ++i) {
        const json::value& entry = steps->get_array()[i];
        const std::string where = "step " + std::to_string(i);
        const json::value* on = entry.is_object() ? entry.get_object().if_contains("on") : nullptr;
        if (!on || !on->is_string() || on->get_string().empty()) throw fail(where + " has no procedure \"on\"");
        Step step;
        step.On = std::string(on->get_string());
        if (const json::value* publish = entry.get_object().if_contains("publish")) {
            if (!publish->is_array()) throw fail(where + ": \"publish\" is not a list of batches");
            for (const json::value& batch : publish->get_array()) {
                if (!batch.is_array()) throw fail(where + ": a batch is not a list of atoms");
                step.Publish.push_back(batch.get_array());
            }
        }
        result._steps.push_back(std::move(step));
    }
    return result;
}

}  // namespace devserver
