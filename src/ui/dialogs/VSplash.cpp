/*
 * Controls when a card becomes ready and what a pointer release does to it. Awake and Start share
 * the ready signal: with a pause, the timer set in Awake shows the card and raises it, otherwise
 * Start does. Start also hooks the input module unless the loading screen is active, and
 * OnPointerUp then forwards the click, closes the card, or does both. Handlers called along the
 * way may destroy the card, so an AliveGuard is checked before members are used again.
 */
#include "ui/dialogs/VSplash.h"

#include <vector>

#include "core/audio/InterfaceSound.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/events/EventSystem.h"
#include "engine/events/ExecuteEvents.h"
#include "engine/fsm/StateMachine.h"
#include "rx/Observable.h"
#include "ui/input/KestromInputModule.h"

void VSplash::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("PauseMilliseconds", PauseMilliseconds);
    visitor.Field("_closeOnPointerClick", _closeOnPointerClick);
    visitor.Field("_continueClick", _continueClick);
    visitor.Field("_continueClickMask", _continueClickMask);
}

void VSplash::Awake() {
    if (PauseMilliseconds == 0) return;
    // Dividing by 1000.0 keeps fractions of a second: 1500 becomes 1.5, not 1.
    _pauseTimer = rx::Timer(PauseMilliseconds / 1000.0)
                      .Subscribe(engine::WhileAlive(this, [](VSplash& me, std::int64_t) {
                          const engine::AliveGuard alive(me);
                          me.gameObject()->SetActive(true);
                          // Activating the object runs other code that may destroy this card,
                          // hence the check before raising.
                          if (alive) me._onReady.Raise();
                      }));
    gameObject()->SetActive(false);
}

void VSplash::Start() {
    const engine::AliveGuard alive(this);
    if (PauseMilliseconds == 0) _onReady.Raise();
    if (!alive) return;
    engine::GameObject* loadingScreen = engine::GameObject::Find(LOADING_SCREEN_NAME);
    if (!loadingScreen || !loadingScreen->activeInHierarchy()) SubscribeToPointerUp();
}

void VSplash::OnDestroy() {
    _pauseTimer.Dispose();
    UnsubscribeToPointerUp();
}

bool VSplash::IsSubscribedToPointerUp() const {
    return _hookedModule && !_pointerUpHook.IsEmpty() && !_pointerUpHook.IsDisposed();
}

void VSplash::SubscribeToPointerUp() {
    auto* module = engine::Object::FindObjectOfType<KestromInputModule>();
    if (!module) return;
    // An existing hook on the same module is kept; a hook on another module is disposed first, so
    // one release is never handled twice.
    if (IsSubscribedToPointerUp() && _hookedModule == module) return;
    _pointerUpHook.Dispose();
    _hookedModule = module;
    _pointerUpHook = module->OnPointerUp.Add(engine::WhileAlive(this, &VSplash::OnPointerUp));
}

void VSplash::UnsubscribeToPointerUp() {
    _pointerUpHook.Dispose();
    _hookedModule = nullptr;
}

void VSplash::OnOkGUIHandle() {
    const engine::AliveGuard alive(this);
    InterfaceSound::Play(CLICK_SOUND);
    if (alive) _onOk.Raise();
}

void VSplash::OnPointerUp(engine::PointerEventData& eventData) {
    const engine::AliveGuard alive(this);
    if (_continueClick) {
        std::vector<engine::RaycastResult> hits;
        if (engine::EventSystem* system = engine::EventSystem::current()) system->RaycastAll(eventData, hits);
        // A copy of the mask: the click may change it.
        const std::vector<std::string> mask = _continueClickMask;
        bool passed = false;
        // Takes the hits in the order of the raycast and stops at the first one that lies in or
        // under a named object, so one release gives at most one click. With "Shop" in the mask, a
        // hit on a label inside Shop clicks Shop itself.
        for (const engine::RaycastResult& hit : hits) {
            for (const std::string& name : mask) {
                engine::GameObject* target = SearchUpWithName(name, hit.gameObject.Get());
                if (!target) continue;
                engine::ExecuteEvents::Execute(target, eventData, engine::ExecuteEvents::pointerClickHandler);
                passed = true;
                break;
            }
            if (passed) break;
        }
    }
    // Read after the forwarded click, so a click handler that changes the close setting already
    // affects this release.
    if (!alive || !_closeOnPointerClick) return;
    engine::StateMachine::BroadcastEvent(HIDE_EVENT);
    if (alive) _onOk.Raise();
}

// For Root > Panel > Button > Label, a search from Label compares Label, Button and Panel, then
// reaches Root, which has no parent, and ends without comparing it.
engine::GameObject* VSplash::SearchUpWithName(const std::string& name, engine::GameObject* go) {
    if (!go) return nullptr;
    engine::GameObject* current = go;
    do {
        if (current->name() == name) return current;
        if (engine::Transform* parent = current->transform()->parent()) current = parent->gameObject();
    } while (current->transform()->parent());
    return nullptr;
}
