#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SendMessageOptions.h"
#include "engine/core/detail/OwnedDisposables.h"

namespace engine {

namespace detail {
struct SceneData;
template <class T>
std::unique_ptr<Component> MakeComponent() {
    return std::make_unique<T>();
}
}  // namespace detail

class SceneSystem;

// A scene object: a name, a tag, a layer, an active flag, a Transform and components.
// Its scene (or its parent) owns it; everyone else holds Ref<GameObject>.
class GameObject final : public Object, public rx::IDisposableOwner {
public:
    ~GameObject() override;

    // A new active object at the root of the scene being built, or of the active scene.
    static GameObject* Create(std::string name = "New Game Object");
    // A new active object under `parent` (in the parent's scene; under a prefab it stays
    // out of every scene, as part of the prefab).
    static GameObject* Create(std::string name, Transform* parent);

    // The first active object with this name, or with this path ("Root/Child/Leaf"; a
    // leading '/' anchors the first name at a scene root), in any loaded scene.
    static GameObject* Find(std::string_view nameOrPath);
    // Active objects with the tag.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform* transform() const;
    Scene scene() const;

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool activeSelf() const { return _activeSelf; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const;
    // Activation cascades to the children: Awake/OnEnable, or OnDisable, in hierarchy order.
    void SetActive(bool value);

    // Adds a component (a Transform type replaces the current transform, keeping its
    // place and values). On an object active in a scene, Awake and OnEnable run at once;
    // on one being destroyed the component is born destroyed (never wakes, reads as null).
    // A type that declares `static constexpr bool SinglePerObject = true` is not added
    // twice: with one already there, a warning is logged and null returned.
    template <class T>
    requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> T* AddComponent();

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth-first. Without includeInactive,
    // objects that are not active in the hierarchy are skipped.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Calls the handlers registered for `message` on this object's behaviours (on an
    // active object only); BroadcastMessage adds the descendants, SendMessageUpwards
    // the ancestors. With RequireReceiver, an unhandled message is logged as an error.
    void SendMessage(std::string_view message, const std::any& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view message, const std::any& argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessageUpwards(std::string_view message, const std::any& argument = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Disposed when this object is destroyed; at once if it already is.
    void AddDisposable(rx::Disposable disposable) override;

    // Calls `visit` with each component here and below (above for the parent walk) until
    // it returns false; the engine's queries are built on these.
    void ForEachInChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const;
    void ForEachInParents(bool includeInactive, const std::function<bool(Component*)>& visit) const;

private:
    friend class Object;
    friend class Transform;
    friend class detail::Lifecycle;
    friend class detail::Cloner;
    friend class SceneSystem;
    friend class ResourceRegistry;

    explicit GameObject(std::string name);
    // An object outside every scene (a prefab's root).
    static std::unique_ptr<GameObject> CreateDetached(std::string name);

    Component* Attach(std::unique_ptr<Component> component, Component::Factory factory);
    Component* ReplaceTransform(std::unique_ptr<Component> transform, Component::Factory factory);
    void RefuseSecond(const std::type_info& type) const;
    // True (the component marked destroyed) when this object is being or has been destroyed.
    bool BornDestroyed(Component& component) const;
    // The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<GameObject>>* OwningList() const;
    std::unique_ptr<GameObject> Detach();
    void SetSceneRecursive(detail::SceneData* scene);
    bool ForEachInChildrenImpl(bool includeInactive, const std::function<bool(Component*)>& visit) const;
    bool DeliverMessage(std::string_view message, const std::any& argument) const;
    void DisposeAll();

    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroying = false;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
    std::vector<std::unique_ptr<GameObject>> _children;
    GameObject* _parent = nullptr;
    detail::SceneData* _scene = nullptr;
    detail::OwnedDisposables _disposables;
};

template <class T>
requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> T* GameObject::AddComponent() {
    if constexpr (std::is_base_of_v<Transform, T>) {
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>(), &detail::MakeComponent<T>));
    } else {
        if constexpr (requires { requires T::SinglePerObject; }) {
            if (GetComponent<T>()) {
                RefuseSecond(typeid(T));
                return nullptr;
            }
        }
        return static_cast<T*>(Attach(std::make_unique<T>(), &detail::MakeComponent<T>));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInChildren(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    ForEachInChildren(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return true;
    });
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    T* found = nullptr;
    ForEachInParents(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> found;
    ForEachInParents(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return true;
    });
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return _gameObject->GetComponentsInParent<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Transform.h"
