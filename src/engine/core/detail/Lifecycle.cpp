/*
 * Takes components through waking, enabling, starting, disabling and destruction. Flags on each
 * component record how far it has come, and each is changed before its hook runs, so a hook that
 * calls back in here finds the new state and doesn't trigger itself again. After a hook returns,
 * the code tests handles and flags anew instead of trusting what it knew before. Enable leads
 * either to the start queue or, for a started behaviour, straight to the update list; Disable
 * takes it off that list.
 */
#include "engine/core/detail/Lifecycle.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/SceneData.h"

namespace engine::detail {

namespace {

template <class F>
void Guarded(F&& hook) {
    try {
        hook();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

// Hooks may add, remove or destroy components and children; walk a snapshot of handles.
std::vector<Ref<Component>> ComponentsOf(const GameObject& object) {
    std::vector<Ref<Component>> refs;
    refs.reserve(object.components().size());
    for (const auto& c : object.components()) refs.emplace_back(c.get());
    return refs;
}

std::vector<Ref<GameObject>> ChildrenOf(const GameObject& object) {
    std::vector<Ref<GameObject>> refs;
    const Transform* t = object.transform();
    refs.reserve(static_cast<std::size_t>(t->childCount()));
    for (int i = 0; i < t->childCount(); ++i) refs.emplace_back(t->GetChild(i)->gameObject());
    return refs;
}

// Lists parents before children. Destroy flags every listed object before it runs a hook, and a
// nested Destroy of a flagged object returns at once.
void Collect(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(*t->GetChild(i)->gameObject(), out);
}

}  // namespace

// The unchecked cast relies on _wantsUpdates being set on nothing but a MonoBehaviour.
MonoBehaviour* Lifecycle::AsMono(Component& component) {
    return component._wantsUpdates ? static_cast<MonoBehaviour*>(&component) : nullptr;
}

bool Lifecycle::CanLive(const GameObject& object) {
    return object._scene != nullptr && !object._destroying && object.activeInHierarchy();
}

void Lifecycle::Activate(GameObject& object) {
    if (!CanLive(object)) return;
    Engine& engine = Engine::Current();
    if (engine.ActivationSuspended()) {
        // Remembering this object is enough: a later Activate on it reaches its children through
        // the walk below.
        engine.DeferActivation(object);
        return;
    }
    for (auto& ref : ComponentsOf(object)) {
        Component* component = ref.Get();
        if (!component || component->_gameObject != &object) continue;
        // A hook of an earlier component may have switched the object off. The remaining
        // components then stay asleep until the next Activate.
        if (!CanLive(object)) return;
        if (!component->_awake && !component->_destroying) {
            // Set before the call, so Awake runs once even if it throws. An object switched off
            // and on again gets a second OnEnable but no second Awake.
            component->_awake = true;
            Guarded([&] { component->Awake(); });
        }
        // Awake may have destroyed the component, switched it off, or enabled it already through
        // Refresh; each case must skip this Enable.
        if (ref && CanLive(object) && component->IsEnabledSelf() && !component->_live &&
            !component->_destroying)
            Enable(*component);
    }
    for (auto& ref : ChildrenOf(object)) {
        GameObject* child = ref.Get();
        // A hook may have moved the child to another parent, and then it is no longer this walk's
        // concern.
        if (child && child->_parent == &object) Activate(*child);
    }
}

void Lifecycle::Deactivate(GameObject& object) {
    for (auto& ref : ComponentsOf(object)) {
        Component* component = ref.Get();
        if (!component || component->_gameObject != &object) continue;
        // Asked again for each component: an OnDisable may have switched the object back on.
        const bool objectLives = CanLive(object);
        if (component->_live && !(objectLives && component->IsEnabledSelf())) Disable(*component);
        // Runs for behaviours that weren't live too: Disable leaves coroutines alone, so one that
        // was switched off earlier may still have some running.
        if (!objectLives)
            if (auto* mono = AsMono(*component)) Engine::Current().Coroutines().StopAll(mono);
    }
    for (auto& ref : ChildrenOf(object)) {
        GameObject* child = ref.Get();
        if (child && child->_parent == &object) Deactivate(*child);
    }
}

void Lifecycle::Refresh(Component& component) {
    if (component._destroying || !component._gameObject) return;
    GameObject& object = *component._gameObject;
    // A live component can only go down from here, and one that isn't live can only come up.
    // Calling this without a real change does nothing to a live component that may stay so.
    if (component._live) {
        if (!(CanLive(object) && component.IsEnabledSelf())) Disable(component);
        return;
    }
    if (!CanLive(object)) return;
    Engine& engine = Engine::Current();
    if (engine.ActivationSuspended()) {
        engine.DeferActivation(object);
        return;
    }
    Ref<Component> ref(&component);
    if (!component._awake) {
        component._awake = true;
        Guarded([&] { component.Awake(); });
    }
    if (ref && CanLive(object) && component.IsEnabledSelf() && !component._live && !component._destroying)
        Enable(component);
}

void Lifecycle::Enable(Component& component) {
    // Set before OnEnable, so a behaviour that switches itself off inside the hook is seen as live
    // by Refresh and gets its OnDisable.
    component._live = true;
    Guarded([&] { component.OnEnable(); });
    if (!component._live) return;  // switched off again inside OnEnable
    if (auto* mono = AsMono(component)) {
        Engine& engine = Engine::Current();
        if (mono->_started)
            engine.Updates().Add(*mono);
        else
            engine.QueueStart(*mono);
    }
}

void Lifecycle::Disable(Component& component) {
    component._live = false;
    // Must come before the hook: if OnDisable switches the behaviour back on, the nested Enable
    // adds it again, and a later removal would undo that.
    if (auto* mono = AsMono(component)) Engine::Current().Updates().Remove(*mono);
    Guarded([&] { component.OnDisable(); });
}

void Lifecycle::Start(MonoBehaviour& behaviour) {
    // A behaviour switched off while it waited in the queue is passed over and stays unstarted, so
    // its next Enable queues it again.
    if (!behaviour._live || behaviour._started) return;
    // Set before the hook: if Start switches the behaviour off and on, Enable adds it to the
    // update list directly, and the Add below finds it there and does nothing.
    behaviour._started = true;
    Guarded([&] { behaviour.Start(); });
    if (behaviour._live) Engine::Current().Updates().Add(behaviour);
}

void Lifecycle::Destroy(GameObject& object) {
    if (object._destroying) return;
    std::vector<GameObject*> tree;
    Collect(object, tree);
    // A component already on its way out (destroyed on its own, its hook now destroying its
    // object) finishes on its own path: it gets no second OnDisable or OnDestroy here.
    std::vector<Ref<Component>> claimed;
    // The whole tree is flagged before the first hook, which makes CanLive false for all of it: no
    // hook can wake or enable anything in the tree again.
    for (GameObject* o : tree) {
        o->_destroying = true;
        for (auto& c : o->_components)
            if (!c->_destroying) {
                c->_destroying = true;
                claimed.emplace_back(c.get());
            }
    }
    Engine& engine = Engine::Current();
    // Every OnDisable in the tree comes before the first OnDestroy. Components that never woke get
    // no OnDestroy.
    for (auto& ref : claimed)
        if (Component* c = ref.Get()) {
            if (c->_live) Disable(*c);
            if (auto* mono = AsMono(*c)) engine.Coroutines().StopAll(mono);
        }
    for (auto& ref : claimed)
        if (Component* c = ref.Get(); c && c->_awake) Guarded([&] { c->OnDestroy(); });
    // Disposing runs watchers, which may add components (they are born destroyed, see
    // GameObject::Attach): the loops hold handles, never iterators into the lists.
    for (auto& ref : claimed)
        if (Component* c = ref.Get()) {
            // Waits until all OnDestroy hooks are done, so that during them the claimed components
            // can still be reached through handles.
            Forget(*c);
            c->MarkDestroyed();
        }
    for (GameObject* o : tree) {
        o->DisposeAll();
        o->MarkDestroyed();
    }
    // Only the root is handed over; it still owns its children, which go with it.
    engine.Bury(object.Detach());
}

void Lifecycle::Destroy(Component& component) {
    if (component._destroying || !component._gameObject) return;
    if (dynamic_cast<Transform*>(&component)) {
        Debug::LogError("Can't destroy Transform component of '" + component.name() +
                        "'. If you want to destroy the game object, destroy the game object instead.");
        return;
    }
    component._destroying = true;
    if (component._live) Disable(component);
    if (component._awake) Guarded([&] { component.OnDestroy(); });
    Forget(component);
    component.MarkDestroyed();
    auto& list = component._gameObject->_components;
    // Searched only now, since the hooks may have changed the list. Ownership is moved out before
    // the erase, so the component isn't freed while its own call may still be running.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &component) {
            auto owned = std::move(*it);
            list.erase(it);
            Engine::Current().Bury(std::move(owned));
            break;
        }
}

// Runs no hooks: _live is dropped without an OnDisable, so a caller that owes one calls Disable
// first. Without a current engine only the component's own state is cleared.
void Lifecycle::Forget(Component& component) {
    Engine* engine = Engine::TryCurrent();
    if (auto* mono = AsMono(component)) {
        mono->_startQueued = false;
        mono->CancelInvoke();
        if (engine) {
            engine->Updates().Remove(*mono);
            engine->Coroutines().StopAll(mono);
        }
    }
    component._live = false;
    component.DisposeAll();
}

void Lifecycle::ForgetTree(GameObject& object) {
    // By index with the size read each turn, because disposing may append to the list during the
    // walk.
    for (std::size_t i = 0; i < object._components.size(); ++i) Forget(*object._components[i]);
    object.DisposeAll();
    for (std::size_t i = 0; i < object._children.size(); ++i) ForgetTree(*object._children[i]);
}

}  // namespace engine::detail
