/*
 * Maps paths to builders and factories, creates a prefab or asset at its first load and returns
 * the cached one from then on. The registry keeps the loaded objects and hands out raw pointers.
 * Registering a path again discards its cached object, so the next load uses the new function.
 */
#include "engine/core/ResourceRegistry.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextAsset.h"

namespace engine {

ResourceRegistry::ResourceRegistry() = default;
ResourceRegistry::~ResourceRegistry() = default;

void ResourceRegistry::RegisterPrefab(std::string path, PrefabBuilder builder) {
    // Drops the prefab already built for this path, so a pointer from an earlier load must not be
    // kept across this call. It comes first because the next line moves the path away.
    _prefabs.erase(path);
    _prefabBuilders[std::move(path)] = std::move(builder);
}

void ResourceRegistry::RegisterAsset(std::string path, AssetFactory factory) {
    _assets.erase(path);
    _assetFactories[std::move(path)] = std::move(factory);
}

void ResourceRegistry::RegisterText(std::string path, std::string text) {
    // The asset is named after the last path segment: "texts/intro" gives "intro", and a path
    // without a slash is used whole.
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    RegisterAsset(std::move(path),
                  [name = std::move(name), text = std::move(text)]() -> std::unique_ptr<Object> {
                      return std::make_unique<TextAsset>(name, text);
                  });
}

GameObject* ResourceRegistry::LoadPrefab(std::string_view path) {
    if (auto it = _prefabs.find(path); it != _prefabs.end()) return it->second.get();
    auto builder = _prefabBuilders.find(path);
    if (builder == _prefabBuilders.end()) return nullptr;
    const std::size_t slash = path.rfind('/');
    auto root = GameObject::CreateDetached(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    Engine& engine = Engine::Current();
    // Has to be paired with the resume below. The catch swallows a builder's exception, so the
    // resume is reached on failure too.
    engine.SuspendActivation();
    try {
        // An empty builder leaves a bare root. After an exception the root is cached as far as it
        // was built, so the builder is not run again.
        if (builder->second) builder->second(*root);
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    engine.ResumeActivation();
    GameObject* raw = root.get();
    _prefabs.emplace(std::string(path), std::move(root));
    return raw;
}

Object* ResourceRegistry::LoadAsset(std::string_view path) {
    if (auto it = _assets.find(path); it != _assets.end()) return it->second.get();
    auto factory = _assetFactories.find(path);
    if (factory == _assetFactories.end() || !factory->second) return nullptr;
    std::unique_ptr<Object> asset;
    try {
        asset = factory->second();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    // Unlike a prefab, a failed or null asset is not cached, so the next load calls the factory
    // again.
    if (!asset) return nullptr;
    Object* raw = asset.get();
    _assets.emplace(std::string(path), std::move(asset));
    return raw;
}

bool ResourceRegistry::Contains(std::string_view path) const {
    // Tells whether the path is registered, loaded or not; loading it may still give null when its
    // factory is empty or fails.
    return _prefabBuilders.contains(path) || _assetFactories.contains(path);
}

}  // namespace engine
