#pragma once

#include <memory>
#include <string_view>

#include <boost/json.hpp>

#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmLoadContext.h"

namespace engine {

// Builds a machine from content data:
//
//     {"name": "troll_boss_actions", "startState": "Idle",
//      "variables": [{"name": "animationId", "type": "int", "value": 0},
//                    {"name": "Targets", "type": "array", "elementType": "gameObject"}],
//      "globalTransitions": [{"event": "PET / DEAD", "to": "Dead"}],
//      "states": [{"name": "Idle",
//                  "actions": [{"type": "GetEventInfo", "params": {"getIntData": {"var": "animationId"}}}],
//                  "transitions": [{"event": "FINISHED", "to": "Attack"}]}]}
//
// Actions are made by type name through the context's registry and their parameters set
// by field name (FsmJsonParameterReader). The machine is initialised (variables bound)
// before it is returned. Any fault throws std::invalid_argument saying where it is.
class FsmJsonLoader {
public:
    static std::unique_ptr<Fsm> Load(const boost::json::value& data, const FsmLoadContext& context = {});
    static std::unique_ptr<Fsm> Parse(std::string_view text, const FsmLoadContext& context = {});
};

}  // namespace engine
