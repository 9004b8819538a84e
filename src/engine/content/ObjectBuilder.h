#pragma once

#include <string>

#include <boost/json.hpp>

#include "engine/content/ContentContext.h"
#include "engine/core/GameObject.h"

namespace engine {

// Builds a tree of scene objects from content data; the generic prefab kind "object".
//
//     {"name": "wolf", "active": true, "tag": "Pet", "layer": 10,
//      "position": [0, 0, 0], "rotation": [0, 180, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Animator", "controller": "wolf" | {...}},
//                     {"type": "StateMachine", "fsm": {...}},
//                     {"type": "Animation", "clips": [{...}]},
//                     {"type": "AudioSource", "fields": {"volume": 0.5, "clip": {"asset": "Sounds/howl"}}}],
//      "children": [{"name": "UIPointSelf", "position": [0, 2, 0]}]}
//
// Components are added by registered type name (ComponentTypes) and their settings
// written by field name (ContentFieldWriter). Object references are paths inside the
// tree being built ("" for its root, "Child/Leaf" below it), resolved after the whole tree
// exists, so any node may point at any other. Faults throw std::invalid_argument.
class ObjectBuilder {
public:
    static void Build(GameObject& root, const boost::json::value& data, const ContentContext& context,
                      const std::string& where);
};

}  // namespace engine
