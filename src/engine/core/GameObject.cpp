/*
 * Builds game objects, links them into a tree, searches it and passes messages through it. A
 * linked object is owned by its parent's child list or by its scene's root list, and in turn owns
 * its components, with the transform in front. Creation links an object before activating it, so
 * code that runs on waking finds its parent and scene in place. Searches by name and tag see
 * active objects only. Messages go through copied references, because a receiver may destroy or
 * add things on the way.
 */
#include "engine/core/GameObject.h"


#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/SceneData.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_factory = &detail::MakeComponent<Transform>;
    // The transform must be the first component, as transform() casts the front entry without a
    // check.
    _components.push_back(std::move(transform));
}

// Components are popped from the back, so the transform at the front goes last and the others'
// destructors can still reach it.
GameObject::~GameObject() {
    // Children first, then components, each reading as destroyed to whoever still holds them.
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    Engine& engine = Engine::Current();
    detail::SceneData* scene = engine.Scenes().CreationTarget();
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->_scene = scene;
    // The scene takes ownership before Activate, so the object can be found by code that runs on
    // waking and is not leaked if that code throws.
    scene->roots.push_back(std::move(object));
    detail::Lifecycle::Activate(*raw);
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (!parent) return Create(std::move(name));
    GameObject* owner = parent->gameObject();
    // A child added now would be lost with its parent, so the object becomes a root in the
    // creation target instead.
    if (owner->_destroying) {
        Debug::LogError("Cannot create '" + name + "' under '" + owner->name() +
                        "', which is being destroyed");
        return Create(std::move(name));
    }
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->_parent = owner;
    raw->_scene = owner->_scene;
    owner->_children.push_back(std::move(object));
    detail::Lifecycle::Activate(*raw);
    return raw;
}

// The object has no parent or scene and is not activated; the caller owns it.
std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

namespace {

// Empty parts are dropped: "/a//b/" gives "a" and "b", and "/" gives nothing. The parts are views
// into path, so its text must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Follows `parts` from `object` (whose own name is parts[0]) through active children.
GameObject* FollowActive(GameObject& object, const std::vector<std::string_view>& parts, std::size_t index) {
    if (!object.activeInHierarchy() || object.name() != parts[index]) return nullptr;
    if (index + 1 == parts.size()) return &object;
    Transform* t = object.transform();
    // A branch that fails gives null and the next sibling is tried. With two children named "a",
    // of which only the second holds "b", the path "a/b" is still found.
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* found = FollowActive(*t->GetChild(i)->gameObject(), parts, index + 1)) return found;
    return nullptr;
}

// Tries the path from this object before going down, so "b/c" is found below a root named "a". An
// inactive object hides its whole subtree.
GameObject* FindAnywhere(GameObject& object, const std::vector<std::string_view>& parts) {
    if (!object.activeInHierarchy()) return nullptr;
    if (GameObject* found = FollowActive(object, parts, 0)) return found;
    Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* found = FindAnywhere(*t->GetChild(i)->gameObject(), parts)) return found;
    return nullptr;
}

// Visits parents before their children. A false from visit ends the walk: each level passes it up,
// and the root's result goes to ForEachRoot.
void ForEachActiveObject(const std::function<bool(GameObject&)>& visit) {
    std::function<bool(GameObject&)> walk = [&](GameObject& object) {
        if (!object.activeInHierarchy()) return true;
        if (!visit(object)) return false;
        Transform* t = object.transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (!walk(*t->GetChild(i)->gameObject())) return false;
        return true;
    };
    Engine::Current().Scenes().ForEachRoot(walk);
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // With a leading slash the first part must be a root's name: for a root "a" with a child "b",
    // "b" finds the child and "/b" does not.
    const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
    const auto parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    GameObject* found = nullptr;
    Engine::Current().Scenes().ForEachRoot([&](GameObject& root) {
        found = anchored ? FollowActive(root, parts, 0) : FindAnywhere(root, parts);
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject& object) {
        if (object.CompareTag(tag)) found = &object;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    ForEachActiveObject([&](GameObject& object) {
        if (object.CompareTag(tag)) found.push_back(&object);
        return true;
    });
    return found;
}

Transform* GameObject::transform() const {
    return static_cast<Transform*>(_components.front().get());
}

Scene GameObject::scene() const {
    // The Scene shares ownership of the data; an object without a scene gives an empty one.
    return _scene ? Scene(_scene->shared_from_this()) : Scene();
}

// One inactive ancestor makes this false whatever _activeSelf says. Nothing is cached, so a change
// higher up shows at once.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    // Set before the lifecycle call, so callbacks read the new state and a nested SetActive with
    // the same value returns at once.
    _activeSelf = value;
    if (value)
        detail::Lifecycle::Activate(*this);
    else
        detail::Lifecycle::Deactivate(*this);
}

void GameObject::RefuseSecond(const std::type_info& type) const {
    const std::string typeName = TypeName(type);
    Debug::LogWarning("Can't add another " + typeName + " to '" + name() + "': it carries one already");
}

// Owner and factory are set before Refresh, which may bring the component to life. On a dying
// object the result is still a valid pointer, to a component already marked destroyed.
Component* GameObject::Attach(std::unique_ptr<Component> component, Component::Factory factory) {
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_factory = factory;
    _components.push_back(std::move(component));
    if (BornDestroyed(*raw)) return raw;
    detail::Lifecycle::Refresh(*raw);
    return raw;
}

bool GameObject::BornDestroyed(Component& component) const {
    if (!_destroying && IsAlive()) return false;
    // An object on its way out gives no new life: the component never wakes, reads as
    // destroyed, and is freed with the object.
    component._destroying = true;
    component.MarkDestroyed();
    return true;
}

Component* GameObject::ReplaceTransform(std::unique_ptr<Component> replacement, Component::Factory factory) {
    Component* current = _components.front().get();
    // An exact match of types keeps the present transform, and the replacement is freed on return.
    if (typeid(*current) == typeid(*replacement)) return current;
    auto* next = static_cast<Transform*>(replacement.get());
    // Must come before the swap, since transform() reads the front entry.
    next->CopyFrom(*transform());
    next->_gameObject = this;
    next->_factory = factory;
    auto old = std::move(_components.front());
    _components.front() = std::move(replacement);
    detail::Lifecycle::Forget(*old);
    old->_destroying = true;
    old->MarkDestroyed();
    // Kept until the engine next frees destroyed objects, so pointers to the old transform still
    // in use do not dangle at once. With no engine it is freed when this method returns.
    if (Engine* engine = Engine::TryCurrent()) engine->Bury(std::move(old));
    if (BornDestroyed(*next)) return next;
    detail::Lifecycle::Refresh(*next);
    return next;
}

std::vector<std::unique_ptr<GameObject>>* GameObject::OwningList() const {
    // A child has both a parent and a scene, so the parent is asked first: only roots are in the
    // scene's list.
    if (_parent) return &_parent->_children;
    if (_scene) return &_scene->roots;
    return nullptr;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    std::unique_ptr<GameObject> owned;
    if (auto* list = OwningList()) {
        for (auto it = list->begin(); it != list->end(); ++it)
            if (it->get() == this) {
                // Moved out before the erase, which would otherwise destroy this object in the
                // middle of its own method.
                owned = std::move(*it);
                list->erase(it);
                break;
            }
    }
    // Cleared only now, because OwningList needs both links to find the list. The result is null
    // if the object was in none.
    _parent = nullptr;
    SetSceneRecursive(nullptr);
    return owned;
}

void GameObject::SetSceneRecursive(detail::SceneData* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

void GameObject::ForEachInChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const {
    ForEachInChildrenImpl(includeInactive, visit);
}

bool GameObject::ForEachInChildrenImpl(bool includeInactive,
                                       const std::function<bool(Component*)>& visit) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    // Indexes and a size read anew each time allow visit to add components, which are then visited
    // too.
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (!visit(_components[i].get())) return false;
    for (std::size_t i = 0; i < _children.size(); ++i)
        if (!_children[i]->ForEachInChildrenImpl(includeInactive, visit)) return false;
    return true;
}

void GameObject::ForEachInParents(bool includeInactive, const std::function<bool(Component*)>& visit) const {
    for (const GameObject* o = this; o; o = o->_parent) {
        // Skips instead of stopping, since an inactive object may have active parents.
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            if (!visit(o->_components[i].get())) return;
    }
}

bool GameObject::DeliverMessage(std::string_view message, const std::any& argument) const {
    if (!activeInHierarchy()) return false;
    bool handled = false;
    // References are taken first, so a receiver may add or destroy components without upsetting
    // the loop; added ones do not get this message.
    std::vector<Ref<Component>> components;
    components.reserve(_components.size());
    for (const auto& c : _components) components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        // The cast below has no check of its own: it relies on _wantsUpdates being set for
        // MonoBehaviours alone.
        if (!c || !c->_wantsUpdates) continue;
        // The call stands left of the ||, so later components get the message even after one has
        // handled it.
        handled = static_cast<MonoBehaviour*>(c)->ReceiveMessage(message, argument) || handled;
    }
    return handled;
}

namespace {
void ReportUnhandled(std::string_view message, SendMessageOptions options) {
    if (options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + std::string(message) + " has no receiver!");
}
}  // namespace

void GameObject::SendMessage(std::string_view message, const std::any& argument,
                             SendMessageOptions options) const {
    if (!DeliverMessage(message, argument)) ReportUnhandled(message, options);
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& argument,
                                  SendMessageOptions options) const {
    bool handled = false;
    std::function<void(const GameObject&)> walk = [&](const GameObject& object) {
        handled = object.DeliverMessage(message, argument) || handled;
        // Collected after this object's own delivery, so children its receivers just made are
        // included.
        std::vector<Ref<GameObject>> children;
        for (const auto& c : object._children) children.emplace_back(c.get());
        for (auto& child : children)
            if (GameObject* c = child.Get()) walk(*c);
    };
    walk(*this);
    if (!handled) ReportUnhandled(message, options);
}

void GameObject::SendMessageUpwards(std::string_view message, const std::any& argument,
                                    SendMessageOptions options) const {
    bool handled = false;
    // An inactive object does not end the climb: it reports false, and active parents above it
    // still get the message.
    for (const GameObject* o = this; o; o = o->_parent)
        handled = o->DeliverMessage(message, argument) || handled;
    if (!handled) ReportUnhandled(message, options);
}

void GameObject::AddDisposable(rx::Disposable disposable) {
    // DisposeAll may already have run for a dying object, so a late disposable is disposed here
    // instead of being stored.
    if (!IsAlive() || _destroying) {
        disposable.Dispose();
        return;
    }
    _disposables.Add(std::move(disposable));
}

void GameObject::DisposeAll() {
    _disposables.DisposeAll();
}

}  // namespace engine
