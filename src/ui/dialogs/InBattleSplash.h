#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/events/PointerEventData.h"
#include "rx/Disposable.h"

// A step of an in-battle tutorial that waits for a press anywhere. Each
// SubscribeToPointerDown adds the step's handler to the game input module's press
// notification once more; UnsubscribeToPointerDown removes one of them; all go when the
// step is destroyed. What a press does to the step is the tutorial's (PointerDownHandler).
class InBattleSplash : public engine::MonoBehaviour {
public:
    void SubscribeToPointerDown();
    void UnsubscribeToPointerDown();
    int PointerDownHookCount() const { return static_cast<int>(_pointerDownHooks.size()); }

protected:
    void OnDestroy() override;
    virtual void PointerDownHandler(engine::PointerEventData& eventData);

private:
    std::vector<rx::Disposable> _pointerDownHooks;
};
