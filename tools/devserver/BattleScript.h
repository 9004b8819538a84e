#pragma once

#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/ScriptStep.h"
#include "devserver/Switches.h"

namespace devserver {

// A scripted battle: what the server publishes on the topic "battle." + its id, step by
// step. A step is played when its procedure is called for the battle (the call's
// "battle_id", or the server's own battle id when the call names none) and every step
// before it that applies to the server's switches has been played on that connection;
// each step plays once. Its batches go out after the call's answer, in order. A step may
// answer the call itself (a refusal, say), and may apply only while a switch is on
// ("when") or off ("unless"). "battle.restart" and "battle.leave" trigger no step: both
// start the script again from its first step, and a restart publishes "restart" first.
// The file:
//   {"battle_id": "b-1001",
//    "steps": [{"on": "battle.enter", "publish": [[atom, ...], [atom, ...]]},
//              {"on": "battle.battle_skill_use", "when": "refuse-skill", "answer": [{"code": 2, ...}]},
//              ...],
//    "restart": [[{"atom": "BattleRestart"}]]}
// Another battle may play the same steps under its own id, with members of its
// "battle.battle_on_connect" answer of its own (its type, say):
//   {"battle_id": "g-2001", "steps_of": "b-1001", "on_connect": {"battle_type": "guild_boss"}}
class BattleScript {
public:
    static constexpr std::string_view RESTART = "battle.restart";
    static constexpr std::string_view LEAVE = "battle.leave";

    struct Step : ScriptStep {
        // Each batch is one event's first positional argument: an array of atoms.
        std::vector<boost::json::array> Publish;
    };

    // Throws std::runtime_error naming `path` and the member that is wrong.
    static BattleScript FromJson(const boost::json::value& script, const std::string& path);

    const std::string& BattleId() const { return _battleId; }
    const std::vector<Step>& Steps() const { return _steps; }
    // The index of the first step from `from` on that applies to the switches; none when
    // the script is over.
    std::optional<std::size_t> NextStep(std::size_t from, const Switches& switches) const;
    // The batches a restart publishes.
    const std::vector<boost::json::array>& Restart() const { return _restart; }
    // "battle." + the battle id.
    std::string Topic() const { return "battle." + _battleId; }
    // The battle whose steps and restart this one plays; empty when it has its own.
    const std::string& StepsOf() const { return _stepsOf; }
    // Takes the steps and the restart of `source`.
    void PlayStepsOf(const BattleScript& source) {
        _steps = source._steps;
        _restart = source._restart;
    }
    // The members put over the first record of the battle's "battle.battle_on_connect" answer.
    const boost::json::object& OnConnect() const { return _onConnect; }

private:
    std::string _battleId;
    std::vector<Step> _steps;
    std::vector<boost::json::array> _restart;
    std::string _stepsOf;
    boost::json::object _onConnect;
};

}  // namespace devserver
