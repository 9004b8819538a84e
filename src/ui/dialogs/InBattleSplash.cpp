#include "ui/dialogs/InBattleSplash.h"

#include "engine/core/Ref.h"
#include "engine/core/WhileAlive.h"
#include "ui/input/KestromInputModule.h"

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

void InBattleSplash::OnDestroy() {
    const auto hooks = std::move(_pointerDownHooks);
    _pointerDownHooks.clear();
    for (const auto& hook : hooks) hook.Dispose();
}

void InBattleSplash::PointerDownHandler(engine::PointerEventData&) {}
