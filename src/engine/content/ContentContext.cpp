/*
 * Answers the lookups of prefab builders: assets come from the content's own registry and then the
 * current engine's, controllers from a map by name.
 */
#include "engine/content/ContentContext.h"

#include "engine/core/Engine.h"
#include "engine/core/ResourceRegistry.h"

namespace engine {

Object* ContentContext::LoadAsset(std::string_view path) const {
    // The second test avoids searching the same registry twice.
    if (assets && assets != &Engine::Current().Resources()) {
        if (Object* own = assets->LoadAsset(path)) return own;
    }
    return Engine::Current().Resources().LoadAsset(path);
}

std::shared_ptr<AnimatorController> ContentContext::Controller(std::string_view name) const {
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : it->second;
}

}  // namespace engine
