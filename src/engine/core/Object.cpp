/*
 * Gives objects an id and a shared life flag, and carries out destruction, copying and scene-wide
 * search. Handles share the flag, which turns false through MarkDestroyed or the destructor.
 * Destroy picks its path by dynamic type and leaves the teardown of game objects and components to
 * Lifecycle; those in no valid scene count as assets and are refused. Instantiate leaves the
 * copying to Cloner.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/Cloner.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

namespace {
// Atomic, so objects constructed on different threads get distinct ids. It is incremented before
// use, so the first id is 1.
std::atomic<int> g_nextInstanceId{0};

bool InSomeScene(const GameObject& object) {
    return object.scene().IsValid();
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name)),
      _instanceId(++g_nextInstanceId),
      _life(std::make_shared<detail::ObjectLife>()) {}

Object::~Object() {
    // Covers objects freed by their owner without Destroy, whose handles must read as null too.
    _life->alive = false;
}

void Object::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (!InSomeScene(*gameObject)) {
            Debug::LogError("Destroying assets is not permitted to avoid data loss ('" + gameObject->name() +
                            "')");
            return;
        }
        detail::Lifecycle::Destroy(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (!component->gameObject() || !InSomeScene(*component->gameObject())) {
            Debug::LogError("Destroying assets is not permitted to avoid data loss ('" + component->name() +
                            "')");
            return;
        }
        detail::Lifecycle::Destroy(*component);
    } else {
        // A plain object has no scene or callbacks to deal with, so it is only marked; its memory
        // stays with its owner.
        object->MarkDestroyed();
    }
}

void Object::Destroy(Object* object, double delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0) {
        Destroy(object);
        return;
    }
    // The timer carries a Ref instead of the raw pointer. If the object dies before the delay is
    // over, Get returns null and Destroy ignores it.
    Ref<Object> ref(object);
    Engine::Current().Schedule(delaySeconds, rx::TimeKind::Scaled, [ref] { Destroy(ref.Get()); });
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    // A component stands for its game object here; an object that is neither is ignored.
    if (!gameObject)
        if (auto* component = dynamic_cast<Component*>(object)) gameObject = component->gameObject();
    if (!gameObject) return;
    Engine::Current().Scenes().MakePersistent(*gameObject);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    if (!original || !original->IsAlive()) {
        Debug::LogError("The object you want to instantiate is null or destroyed.");
        return nullptr;
    }
    return detail::Cloner::Clone(*original, parent, instantiateInWorldSpace);
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    // Cloned first and placed afterwards, so the given position and rotation override whatever
    // placement the clone started with.
    GameObject* copy = Instantiate(original, parent, true);
    if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
    return copy;
}

Component* Object::InstantiateComponent(const Component* original, Transform* parent,
                                        bool instantiateInWorldSpace) {
    if (!original || !original->IsAlive() || !original->gameObject()) {
        Debug::LogError("The object you want to instantiate is null or destroyed.");
        return nullptr;
    }
    const GameObject& source = *original->gameObject();
    GameObject* copy = Instantiate(&source, parent, instantiateInWorldSpace);
    if (!copy) return nullptr;
    const auto& from = source.components();
    // Pairs components by index, relying on the copy listing them in the source's order: the
    // source's component 2 yields the copy's component 2. The second bound keeps a shorter copy
    // from being read past its end, in which case the result is null.
    for (std::size_t i = 0; i < from.size() && i < copy->components().size(); ++i)
        if (from[i].get() == original) return copy->components()[i].get();
    return nullptr;
}

void Object::ForEachSceneComponent(bool includeInactive, const std::function<bool(Component*)>& visit) {
    // Carries the visitor's answer out of the inner walk, so one false ends both the walk through
    // this root's components and the walk over the roots.
    bool go = true;
    Engine::Current().Scenes().ForEachRoot([&](GameObject& root) {
        root.ForEachInChildren(includeInactive, [&](Component* c) { return go = visit(c); });
        return go;
    });
}

}  // namespace engine
