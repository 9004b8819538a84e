#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Component;
class GameObject;
class Object;
class Transform;
}  // namespace engine

namespace engine::detail {

// Instantiate's copy: the tree is copied with every component made afresh from its
// type, the visited fields copied over, and references into the tree pointed at the
// copies. The copy wakes (Awake/OnEnable, whole tree) only once it is complete and placed.
class Cloner {
public:
    static GameObject* Clone(const GameObject& original, Transform* parent, bool instantiateInWorldSpace);

private:
    using Map = std::unordered_map<const Object*, Object*>;
    using Pairs = std::vector<std::pair<Component*, Component*>>;
    static std::unique_ptr<GameObject> CopyTree(const GameObject& original, Map& map, Pairs& pairs);
    static void CopyFields(Component& from, Component& to, const Map& map);
};

}  // namespace engine::detail
