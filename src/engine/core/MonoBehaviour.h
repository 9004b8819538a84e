#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "rx/Disposable.h"

namespace engine {

namespace detail {
class UpdateList;
}

// A behaviour with per-frame hooks. Start runs once, before its first Update, in the
// frame after it became active and enabled (so every Awake/OnEnable of a loaded scene or
// a copied tree has run before any Start). Update and LateUpdate run every frame while
// it is active and enabled.
class MonoBehaviour : public Behaviour {
public:
    ~MonoBehaviour() override;

    // Runs the routine at once up to its first wait; it then resumes in the frame loop
    // until it ends, is stopped, or its game object is deactivated or destroyed. On an
    // inactive game object it is not started (an error is logged).
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Calls `action` after `delaySeconds` of scaled time (then every `repeatRate` seconds
    // for InvokeRepeating) until cancelled or this behaviour is destroyed.
    void Invoke(std::function<void()> action, double delaySeconds);
    void InvokeRepeating(std::function<void()> action, double delaySeconds, double repeatRate);
    void CancelInvoke();
    bool IsInvoking() const;

    // Handlers for SendMessage, by message name.
    using MessageHandler = std::function<void(const std::any&)>;
    void RegisterMessage(std::string message, MessageHandler handler);
    // True when a handler for `message` ran.
    bool ReceiveMessage(std::string_view message, const std::any& argument);

protected:
    MonoBehaviour();

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

private:
    friend class detail::Lifecycle;
    friend class detail::UpdateList;
    friend class Engine;

    struct Invocation;
    void ScheduleInvoke(std::function<void()> action, double delaySeconds, double repeatRate);

    bool _started = false;
    bool _startQueued = false;
    int _updateSlot = -1;
    std::vector<std::shared_ptr<Invocation>> _invokes;
    std::vector<std::pair<std::string, MessageHandler>> _messages;
};

}  // namespace engine
