#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourceRegistry.h"

namespace engine {

// The current engine's packed resources (see ResourceRegistry).
//     Resources::RegisterPrefab("UI/ErrorWindow", [](GameObject& root) { ... });
//     auto* window = Object::Instantiate(Resources::Load<GameObject>("UI/ErrorWindow"));
class Resources {
public:
    static void RegisterPrefab(std::string path, PrefabBuilder builder) {
        Engine::Current().Resources().RegisterPrefab(std::move(path), std::move(builder));
    }
    static void RegisterAsset(std::string path, AssetFactory factory) {
        Engine::Current().Resources().RegisterAsset(std::move(path), std::move(factory));
    }
    static void RegisterText(std::string path, std::string text) {
        Engine::Current().Resources().RegisterText(std::move(path), std::move(text));
    }

    // Headless, registered resources stay loadable and copies belong to their scenes, so
    // there is nothing to free; the operation is complete at once.
    static AsyncOperation UnloadUnusedAssets() { return {}; }

    // A prefab (T = GameObject), a component on a prefab's root, or another asset; null
    // when nothing of that type is registered under the path.
    template <class T>
    static T* Load(std::string_view path) {
        auto& registry = Engine::Current().Resources();
        if constexpr (std::is_same_v<T, GameObject>) {
            return registry.LoadPrefab(path);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* prefab = registry.LoadPrefab(path);
            return prefab ? prefab->GetComponent<T>() : nullptr;
        } else {
            return dynamic_cast<T*>(registry.LoadAsset(path));
        }
    }
};

}  // namespace engine
