#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/PointerEventData.h"
#include "rx/Disposable.h"
#include "rx/Event.h"

class KestromInputModule;

// A full-screen tutorial or story card: ready at once or after a pause, dismissed by its
// OK control or, when so set, by any pointer release anywhere, and able to pass the
// release on as a click to named controls under it. It hears releases through the game's
// input module, but not while the loading screen is up: the loading screen hooks it a
// second after it starts to go away. Hooking twice keeps one hook.
class VSplash : public engine::MonoBehaviour {
public:
    static constexpr const char* LOADING_SCREEN_NAME = "LOADING SCREEN(Clone)";
    static constexpr const char* HIDE_EVENT = "TUTORIAL / Hide";
    static constexpr const char* CLICK_SOUND = "KestromAudio / Click";

    // 0: ready at Start (so its creator can subscribe first); otherwise hidden this many
    // milliseconds, then shown and ready.
    int PauseMilliseconds = 0;

    const rx::Event<>& OnOk() const { return _onOk; }
    const rx::Event<>& OnReady() const { return _onReady; }

    void OnOkGUIHandle();
    void SubscribeToPointerUp();
    void UnsubscribeToPointerUp();
    void OnPointerUp(engine::PointerEventData& eventData);
    // go or its nearest ancestor named name; the root is compared only as the start.
    static engine::GameObject* SearchUpWithName(const std::string& name, engine::GameObject* go);

    bool CloseOnPointerClick() const { return _closeOnPointerClick; }
    void SetCloseOnPointerClick(bool value) { _closeOnPointerClick = value; }
    bool ContinueClick() const { return _continueClick; }
    void SetContinueClick(bool value) { _continueClick = value; }
    std::vector<std::string>& ContinueClickMask() { return _continueClickMask; }
    bool IsSubscribedToPointerUp() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _closeOnPointerClick = false;
    bool _continueClick = false;
    std::vector<std::string> _continueClickMask;
    rx::Event<> _onOk;
    rx::Event<> _onReady;
    rx::Disposable _pauseTimer;
    rx::Disposable _pointerUpHook;
    engine::Ref<KestromInputModule> _hookedModule;
};
