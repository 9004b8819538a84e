#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace engine {

class ResourceRegistry;

// What a prefab builder may look up while it builds: the controllers its content file
// names, and the packed assets (through Resources).
struct ContentContext {
    std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> controllers{};
    // The registry the content file was registered with (an asset bundle's own), searched
    // before the application's packed resources; null for the application's.
    ResourceRegistry* assets = nullptr;

    // An asset of the content's own registry, else a packed one, by path; or null.
    Object* LoadAsset(std::string_view path) const;
    // A named controller of the content file, or null.
    std::shared_ptr<AnimatorController> Controller(std::string_view name) const;
};

}  // namespace engine
