#include "ui/dialogs/InBattleSplash.h"

#include "engine/core/Ref.h"
#include "ui/input/KestromInputModule.h"

void InBattleSplash::SubscribeToPointerDown() {
    auto* module = engine::Object::FindObjectOfType<KestromInputModule>();
    if (!module) return;
    const engine::Ref<InBattleSplash> self(this);
    _pointerDownHooks.push_back(module->OnPointerDown.Add([self](engine::PointerEventData& eventData) {
        if (self) self->PointerDownHandler(eventData);
    }));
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
