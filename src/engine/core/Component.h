#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SendMessageOptions.h"
#include "engine/core/detail/OwnedDisposables.h"
#include "rx/Disposable.h"

namespace engine {

class Visitor;

namespace detail {
class Lifecycle;
class Cloner;
}  // namespace detail

// Something attached to a game object. The game object owns it; it lives until it or its
// game object is destroyed. Subscriptions tied to it with rx::AddTo end with it.
//
// Lifecycle hooks are called by the engine only: Awake once, when its game object is
// first active in a scene; OnEnable/OnDisable each time it becomes active-and-enabled
// or stops being so; OnDestroy once, when destroyed after having been awake.
class Component : public Object, public rx::IDisposableOwner {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    // A component is named after its game object.
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Behaviours answer their enabled flag; other components are always enabled.
    virtual bool IsEnabledSelf() const { return true; }
    // Its game object is active in a scene and it is enabled (and awake).
    bool isActiveAndEnabled() const { return _live; }

    // Queries on its game object (see GameObject); defined in GameObject.h.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    void SendMessage(std::string_view message, const std::any& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Disposed when this component is destroyed; at once if it already is.
    void AddDisposable(rx::Disposable disposable) override;

    // Exposes the references and settings that a copy shares with its original and that
    // content sets, one call per field. Overrides call their base class's Visit first.
    virtual void Visit(Visitor& visitor);

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Called by Behaviour when its flag changes.
    void EnabledChanged();

private:
    friend class GameObject;
    friend class detail::Lifecycle;
    friend class detail::Cloner;
    friend class MonoBehaviour;

    using Factory = std::unique_ptr<Component> (*)();

    void DisposeAll();

    GameObject* _gameObject = nullptr;
    Factory _factory = nullptr;
    detail::OwnedDisposables _disposables;

    bool _awake = false;
    bool _live = false;  // OnEnable has run without a matching OnDisable
    bool _destroying = false;
    bool _wantsUpdates = false;  // a MonoBehaviour
};

}  // namespace engine
