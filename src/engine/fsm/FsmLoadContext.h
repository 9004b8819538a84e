#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/fsm/FsmActionRegistry.h"

namespace engine {

// What loading a machine from content needs besides the data: the action types, and how
// to find the objects the data names. `resolve` is called with "object" for a scene
// object (a path inside the content's own tree) and "asset" for an asset path; it returns
// null when there is no such thing. Without it, data that names an object is refused.
struct FsmLoadContext {
    const FsmActionRegistry* registry = &FsmActionRegistry::Global();
    std::function<Object*(std::string_view kind, std::string_view path)> resolve{};
};

}  // namespace engine
