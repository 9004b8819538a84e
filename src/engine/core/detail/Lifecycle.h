#pragma once

namespace engine {
class Component;
class GameObject;
class MonoBehaviour;
}  // namespace engine

namespace engine::detail {

// The engine's calls into components as objects wake, switch on and off, and die. Every
// hook is guarded: an exception is logged and the engine goes on with the next one.
class Lifecycle {
public:
    // Whether components of this object may be awake and enabled now.
    static bool CanLive(const GameObject& object);

    // Wakes and enables what under `object` can live (Awake and OnEnable per component,
    // parents before children); remembered for later while activation is suspended.
    static void Activate(GameObject& object);
    // Disables what under `object` can no longer live (OnDisable), and stops the
    // coroutines of behaviours whose game object went inactive.
    static void Deactivate(GameObject& object);
    // For a single component: after it was attached, or its enabled flag changed.
    static void Refresh(Component& component);

    static void Start(MonoBehaviour& behaviour);

    // OnDisable then OnDestroy for the tree, which then reads as destroyed and leaves its
    // parent; the engine frees it at the end of the frame.
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);

    // Drops every engine reference to a component about to be freed.
    static void Forget(Component& component);
    static void ForgetTree(GameObject& object);

private:
    static MonoBehaviour* AsMono(Component& component);
    static void Enable(Component& component);
    static void Disable(Component& component);
};

}  // namespace engine::detail
