#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class GameObject;
class Transform;

namespace detail {
// Shared between an object and every handle to it, so a handle can tell that the object
// is gone after the object itself has been freed.
struct ObjectLife {
    bool alive = true;
};
}  // namespace detail

// The base of everything the engine names and destroys: scene objects, components and
// assets. Objects are never copied; they are held by their owner (a scene, a parent, a
// game object, a resource cache) and reached by everyone else through Ref<T>.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    int GetInstanceID() const { return _instanceId; }
    // False from the moment Destroy has run its callbacks.
    bool IsAlive() const { return _life->alive; }
    const std::shared_ptr<detail::ObjectLife>& Life() const { return _life; }

    // Game objects and components: OnDisable and OnDestroy run and the object leaves its
    // parent at once; memory is freed at the end of the frame. Null does nothing.
    static void Destroy(Object* object);
    // Destroys after `delaySeconds` of scaled time, unless already destroyed by then.
    static void Destroy(Object* object, double delaySeconds);
    // Moves the root object (of a game object or component) to the scene that survives
    // scene loads.
    static void DontDestroyOnLoad(Object* object);

    // A deep copy of the original's tree named "<name>(Clone)", placed under `parent` (or at
    // the root of the active scene). References inside the copied tree point to the copies.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool instantiateInWorldSpace = false);
    // A copy placed at a world position and rotation.
    static GameObject* Instantiate(const GameObject* original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // The same for a component: copies its game object and returns the copy's component.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T* Instantiate(const T* original, Transform* parent = nullptr,
                          bool instantiateInWorldSpace = false);

    // Components of type T in every loaded scene, in hierarchy order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();
    explicit Object(std::string name);

    // Handles read as null from here on.
    void MarkDestroyed() { _life->alive = false; }

private:
    friend class GameObject;
    // Calls `visit` for every component of every loaded scene until it returns false.
    static void ForEachSceneComponent(bool includeInactive, const std::function<bool(Component*)>& visit);
    // Copies the component's game object; returns the copy's matching component.
    static Component* InstantiateComponent(const Component* original, Transform* parent,
                                           bool instantiateInWorldSpace);

    std::string _name;
    int _instanceId;
    std::shared_ptr<detail::ObjectLife> _life;
};

template <class T>
requires std::is_base_of_v<Component, T> T* Object::Instantiate(const T* original, Transform* parent,
                                                                bool instantiateInWorldSpace) {
    const Component* source = original;
    return dynamic_cast<T*>(InstantiateComponent(source, parent, instantiateInWorldSpace));
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachSceneComponent(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    ForEachSceneComponent(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return true;
    });
    return found;
}

}  // namespace engine
