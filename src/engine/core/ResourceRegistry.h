#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Object;

// Builds a prefab's tree under its root; children are made with
// GameObject::Create(name, parent) so they stay part of the prefab.
using PrefabBuilder = std::function<void(GameObject& root)>;
using AssetFactory = std::function<std::unique_ptr<Object>()>;

// What the application packs with itself, by path: prefabs (built once, on first load,
// outside every scene, never awake) and other assets (made once by their factory).
class ResourceRegistry {
public:
    ResourceRegistry();
    ~ResourceRegistry();
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    // A later registration under the same path replaces the earlier one.
    void RegisterPrefab(std::string path, PrefabBuilder builder);
    void RegisterAsset(std::string path, AssetFactory factory);
    void RegisterText(std::string path, std::string text);

    // Null when nothing is registered under the path.
    GameObject* LoadPrefab(std::string_view path);
    Object* LoadAsset(std::string_view path);
    bool Contains(std::string_view path) const;

private:
    std::map<std::string, PrefabBuilder, std::less<>> _prefabBuilders;
    std::map<std::string, AssetFactory, std::less<>> _assetFactories;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> _prefabs;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> _assets;
};

}  // namespace engine
