/*
 * Turns a press reported by the input module into the completion of a tutorial step. Start and
 * OnEnable go through Listen, which hooks a leaf step and at once holds the hook back if a
 * covering screen is up; OnDisable and OnDestroy drop the hooks. A press runs PointerDownHandler
 * and then CompleteStep, which can pass the completion up to the parent through the handler
 * registered in Awake.
 */
#include "ui/dialogs/InBattleSplash.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/fsm/StateMachine.h"
#include "ui/input/KestromInputModule.h"

void InBattleSplash::Awake() {
    RegisterMessage(COMPLETE_STEP, [this](const std::any& argument) {
        // The pointer form of any_cast yields null on another type instead of throwing, so only a
        // payload of exactly GameObject* completes the step.
        if (const auto* step = std::any_cast<engine::GameObject*>(&argument)) CompleteStep(*step);
    });
}

void InBattleSplash::Start() {
    // The OnEnable that precedes Start finds this flag false and does nothing; otherwise a new
    // step would be hooked twice.
    _hasStarted = true;
    Listen();
}

void InBattleSplash::OnEnable() {
    // Shown again after it was hidden: it listens as a newly started step does.
    if (_hasStarted) Listen();
}

void InBattleSplash::OnDisable() {
    DropHooks();
}

void InBattleSplash::OnDestroy() {
    DropHooks();
}

void InBattleSplash::Listen() {
    const engine::AliveGuard alive(this);
    if (gameObject()->GetComponentsInChildren<InBattleSplash>().size() == 1) SubscribeToPointerDown();
    if (!alive) return;
    if (IsUp(engine::GameObject::Find(PAUSE_MENU_PATH)) ||
        IsUp(engine::GameObject::Find(LOADING_SCREEN_NAME)))
        HoldBackPointerDown();
}

bool InBattleSplash::IsUp(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

void InBattleSplash::SubscribeToPointerDown() {
    auto* module = engine::Object::FindObjectOfType<KestromInputModule>();
    if (!module) return;
    _pointerDownHooks.push_back(
        module->OnPointerDown.Add(engine::WhileAlive(this, &InBattleSplash::PointerDownHandler)));
}

void InBattleSplash::UnsubscribeToPointerDown() {
    if (_pointerDownHooks.empty()) return;
    const rx::Disposable last = _pointerDownHooks.back();
    _pointerDownHooks.pop_back();
    last.Dispose();
}

void InBattleSplash::HoldBackPointerDown() {
    // Adding instead of assigning lets two screens overlap: with 1 hook the first hold makes the
    // count 1, the second adds 0, and the give-back restores 1.
    _heldBack += PointerDownHookCount();
    const auto hooks = std::move(_pointerDownHooks);
    _pointerDownHooks.clear();
    for (const auto& hook : hooks) hook.Dispose();
}

void InBattleSplash::GiveBackPointerDown() {
    const int held = _heldBack;
    _heldBack = 0;
    const engine::AliveGuard alive(this);
    for (int i = 0; i < held && alive; ++i) SubscribeToPointerDown();
}

void InBattleSplash::DropHooks() {
    // The held count goes too, so a give-back after the step was hidden adds no hook.
    _heldBack = 0;
    const auto hooks = std::move(_pointerDownHooks);
    _pointerDownHooks.clear();
    for (const auto& hook : hooks) hook.Dispose();
}

void InBattleSplash::PointerDownHandler(engine::PointerEventData&) {
    const engine::AliveGuard alive(this);
    engine::GameObject* step = gameObject();
    CompleteStep(step);
    // CompleteStep can lead to this step's destruction, so the guard is tested before the member
    // is read.
    if (alive && _destroyOnComplete) engine::Object::Destroy(step);
}

bool InBattleSplash::IsLastChild(const engine::GameObject& step) {
    const engine::Transform* parent = step.transform()->parent();
    // Of 3 children the last has index 2, and 2 + 1 == 3.
    return !parent || step.transform()->GetSiblingIndex() + 1 == parent->childCount();
}

void InBattleSplash::CompleteStep(engine::GameObject* step) {
    if (!step) return;
    const engine::Ref<engine::GameObject> own(gameObject());
    if (IsLastChild(*own)) {
        if (engine::Transform* parent = own->transform()->parent())
            parent->gameObject()->SendMessage(COMPLETE_STEP, std::any(own.Get()));
    } else {
        step->SetActive(false);
    }
    engine::StateMachine::BroadcastEvent(HIDE_EVENT);
}

void InBattleSplash::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_destroyOnComplete", _destroyOnComplete);
}
