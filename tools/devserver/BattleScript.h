#pragma once

#include <boost/json.hpp>

#include <string>
#include <vector>

namespace devserver {

// A scripted battle: what the server publishes on the topic "battle." + its id, step by
// step. A step is played when its procedure is called for the battle (the call's
// "battle_id", or the server's own battle id when the call names none) and every step
// before it has been played on that connection; each step plays once per connection. Its
// batches go out after the call's answer, in order. The file:
//   {"battle_id": "b-1001",
//    "steps": [{"on": "battle.enter", "publish": [[atom, ...], [atom, ...]]}, ...]}
class BattleScript {
public:
    struct Step {
        std::string On;
        // Each batch is one event's first positional argument: an array of atoms.
        std::vector<boost::json::array> Publish;
    };

    // Throws std::runtime_error naming `path` and the member that is wrong.
    static BattleScript FromJson(const boost::json::value& script, const std::string& path);

    const std::string& BattleId() const { return _battleId; }
    const std::vector<Step>& Steps() const { return _steps; }
    // "battle." + the battle id.
    std::string Topic() const { return "battle." + _battleId; }

private:
    std::string _battleId;
    std::vector<Step> _steps;
};

}  // namespace devserver
