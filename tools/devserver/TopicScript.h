#pragma once

#include <boost/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/ScriptStep.h"
#include "devserver/Switches.h"

namespace devserver {

// What the server publishes on one topic of any kind ("chat.guild_7", "player.{uid}"),
// step by step, as a battle script does on its battle's topic. A step is played when its
// trigger happens and every step before it that applies to the server's switches has been
// played on that connection; each step plays once. The trigger is a call of the procedure
// "on" (the events go out after the call's answer, which the step may give itself) or, with
// "on": "subscribe", the client's subscription to the topic (the events go out right after
// the server's agreement). In the topic, "{uid}" stands for the player's id.
// The file:
//   {"topic": "chat.guild_7",
//    "steps": [{"on": "subscribe", "when": "guild-member", "publish": [{"new_message": {...}}]},
//              {"on": "chat.send_message_to_guild", "publish": [{...}, {...}]}]}
class TopicScript {
public:
    static constexpr std::string_view SUBSCRIBE = "subscribe";
    static constexpr std::string_view USER_ID = "{uid}";

    struct Step : ScriptStep {
        // Each is one event's first positional argument.
        std::vector<boost::json::value> Publish;
    };

    // Throws std::runtime_error naming `path` and the member that is wrong.
    static TopicScript FromJson(const boost::json::value& script, const std::string& path,
                                std::string_view userId);

    // The short name, "{uid}" replaced.
    const std::string& Topic() const { return _topic; }
    const std::vector<Step>& Steps() const { return _steps; }
    std::optional<std::size_t> NextStep(std::size_t from, const Switches& switches) const {
        return NextScriptStep(_steps, from, switches);
    }

private:
    std::string _topic;
    std::vector<Step> _steps;
};

}  // namespace devserver
