#pragma once

#include <memory>
#include <string_view>

#include <boost/json.hpp>

#include "engine/content/ContentContext.h"

namespace engine {

class ResourceRegistry;

// Registers the contents of a content file with the current engine's Resources:
//
//     {"assets": [{"path": "Sounds/click", "type": "AudioClip", "name": "click", "length": 0.2},
//                 {"path": "Video/intro", "type": "VideoClip", "name": "intro", "length": 12},
//                 {"path": "UI/Icons/gold", "type": "Sprite", "name": "gold", "width": 64, "height": 64},
//                 {"path": "Texts/credits", "type": "Text", "text": "..."}],
//      "controllers": {"pop": {...AnimationContent controller...}},
//      "prefabs": [{"path": "Assets/ResourcesNotEmbeded/Pets/wolf/wolf", "kind": "creature", "params":
//      {...}}]}
//
// Assets are made on first load; each prefab is built by its kind (PrefabKinds) on first
// load, outside every scene. The whole file is checked here, before anything is
// registered: an unknown key, asset type or prefab kind, or a broken controller, throws
// std::invalid_argument and registers nothing. Faults inside a kind's parameters surface
// when the prefab is first loaded.
class ContentCatalog {
public:
    static void Register(const boost::json::value& data);
    static void Register(std::string_view text);
    // The same into another registry (an asset bundle's); its prefabs find the registry's
    // own assets first.
    static void Register(const boost::json::value& data, ResourceRegistry& registry);
};

}  // namespace engine
