/*
 * Turns a parsed JSON document into a topic and its ordered steps, refusing malformed input with
 * an exception instead of a partial result. The shared trigger, conditions and answer are read by
 * ScriptStep::Read, and this code adds the events to publish.
 */
#include "devserver/TopicScript.h"

#include <stdexcept>

namespace devserver {

namespace json = boost::json;

TopicScript TopicScript::FromJson(const json::value& script, const std::string& path,
                                  std::string_view userId) {
    // Also handed to ScriptStep::Read, so faults found there carry the script's path as well.
    const auto fail = [&path](const std::string& what) {
        return std::runtime_error("The topic script " + path + ": " + what);
    };
    if (!script.is_object()) throw fail("not a JSON object");
    const json::object& members = script.get_object();
    const json::value* topic = members.if_contains("topic");
    if (!topic || !topic->is_string() || topic->get_string().empty()) throw fail("\"topic\" is not a text");
    const json::value* steps = members.if_contains("steps");
    if (!steps || !steps->is_array()) throw fail("\"steps\" is not a list");

    TopicScript result;
    result._topic = std::string(topic->get_string());
    // Only the first placeholder is replaced: for user 42, "player.{uid}" becomes "player.42".
    if (auto at = result._topic.find(USER_ID); at != std::string::npos)
        result._topic.replace(at, USER_ID.size(), userId);
    for (std::size_t i = 0; i < steps->get_array().size(); ++i) {
        const json::value& entry = steps->get_array()[i];
        // Steps are numbered from zero in error messages.
        const std::string where = "step " + std::to_string(i);
        Step step{ScriptStep::Read(entry, where, fail), {}};
        if (step.On == SUBSCRIBE && step.Answer)
            throw fail(where + ": a subscription is no call and takes no \"answer\"");
        // A step may leave out "publish"; its event list then stays empty.
        if (const json::value* publish = entry.get_object().if_contains("publish")) {
            if (!publish->is_array()) throw fail(where + ": \"publish\" is not a list of events");
            for (const json::value& event : publish->get_array()) step.Publish.push_back(event);
        }
        result._steps.push_back(std::move(step));
    }
    return result;
}

}  // namespace devserver
