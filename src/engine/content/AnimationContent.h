#pragma once

#include <memory>
#include <string>

#include <boost/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

// Clips and animator controllers from content data.
//
// A clip: {"name": "pop", "length": 1.0, "loop": false,
//          "events": [{"time": 1.0, "function": "AnimComplete", "string": "", "int": 0, "float": 0}]}
// A controller: {"name": "pop", "defaultState": "Pop",
//   "parameters": [{"name": "IsCritical", "type": "trigger" | "bool" | "int" | "float", "default": ...}],
//   "states": [{"name": "Pop", "clip": {...} | null, "speed": 1}],
//   "transitions": [{"from": "Pop" | "any", "to": "Critical", "exitTime": 0.9, "canTransitionToSelf": false,
//                    "conditions": [{"mode": "if" | "ifNot" | "greater" | "less" | "equals" | "notEqual",
//                                    "parameter": "IsCritical", "threshold": 0}]}]}
// A transition has an exit time exactly when "exitTime" is present. The controller comes
// back compiled; faults throw std::invalid_argument saying where they are.
class AnimationContent {
public:
    static std::shared_ptr<AnimationClip> ReadClip(const boost::json::value& data, const std::string& where);
    static std::shared_ptr<AnimatorController> ReadController(const boost::json::value& data,
                                                              const std::string& where);
};

}  // namespace engine
