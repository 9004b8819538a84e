#pragma once

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/events/PointerEventData.h"
#include "rx/Disposable.h"

namespace engine {
class GameObject;
}

// A step of an in-battle tutorial that waits for a press anywhere. Each
// SubscribeToPointerDown adds the step's handler to the game input module's press
// notification once more; UnsubscribeToPointerDown removes one of them.
//
// A leaf step (the only step among itself and its active descendants) hooks itself when it
// starts and again whenever it is shown anew; a step that is hidden or destroyed keeps no
// hook, so a finished step never answers a later press. The pause menu and the loading
// screen hold a step's hooks back while they are up and give back exactly those
// (HoldBackPointerDown, GiveBackPointerDown); a step started under them starts held back.
//
// A press completes the step (CompleteStep) and, with `_destroyOnComplete`, destroys it. The
// last step of its parent reports "CompleteStep" to the parent, any other hides itself; both
// broadcast "TUTORIAL / Hide" to the state machines.
class InBattleSplash : public engine::MonoBehaviour {
public:
    static constexpr const char* COMPLETE_STEP = "CompleteStep";
    static constexpr const char* HIDE_EVENT = "TUTORIAL / Hide";
    static constexpr const char* PAUSE_MENU_PATH = "Canvas2/PauseMenu";
    static constexpr const char* LOADING_SCREEN_NAME = "LOADING SCREEN(Clone)";

    void SubscribeToPointerDown();
    void UnsubscribeToPointerDown();
    // Removes every hook, remembering how many; the give-back adds that many again.
    void HoldBackPointerDown();
    void GiveBackPointerDown();
    int PointerDownHookCount() const { return static_cast<int>(_pointerDownHooks.size()); }
    int HeldBackHookCount() const { return _heldBack; }

    virtual void CompleteStep(engine::GameObject* step);

    bool DestroyOnComplete() const { return _destroyOnComplete; }
    void SetDestroyOnComplete(bool value) { _destroyOnComplete = value; }

    void Visit(engine::Visitor& visitor) override;

    // The step is the last child of its parent (a step without a parent is its own last).
    static bool IsLastChild(const engine::GameObject& step);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void PointerDownHandler(engine::PointerEventData& eventData);

private:
    void Listen();
    void DropHooks();
    static bool IsUp(const engine::GameObject* object);

    std::vector<rx::Disposable> _pointerDownHooks;
    int _heldBack = 0;
    bool _destroyOnComplete = false;
    bool _hasStarted = false;
};
