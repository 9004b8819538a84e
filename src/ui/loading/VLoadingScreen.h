#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "rx/Observable.h"
#include "rx/Unit.h"
#include "ui/loading/VLoadingProgressBar.h"

// The full-screen loading screen of scene changes and of the start-up, created once from
// a resource and kept across scene loads. A show fades it in; a hide waits out the
// minimum time on the real clock, tells the state machines, fades out and re-arms the
// tutorial splashes a second later. Every SetVisible supersedes the one before it: the
// earlier call's pending work is cancelled and its stream completes without a value, so
// a stale hide never undoes a later show.
class VLoadingScreen : public engine::MonoBehaviour {
public:
    static constexpr const char* PREFAB_NAME = "LOADING SCREEN";
    static constexpr float FADE_DURATION = 0.25f;
    static constexpr double MIN_LOADING_TIME_SEC = 3.0;
    static constexpr const char* ANDROID_GOOGLE_PLAY_URL = "market://details?id=com.kestrom.game";
    static constexpr const char* HIDED_EVENT = "UI/LOADING SCREEN HIDED";
    // Seconds between the broadcast and the re-arming of the tutorials.
    static constexpr double SUBSCRIBE_TUTORIALS_DELAY = 1.0;

    static VLoadingScreen* Instance();

    // Started already and shared: yields once when the fade has ended, then completes
    // (a subscriber after the end gets only the completion).
    rx::Observable<rx::Unit> SetVisible(bool isVisible);

    bool RandomizeSprites() const { return _randomizeSprites; }
    void SetRandomizeSprites(bool value) { _randomizeSprites = value; }
    bool IsStatusTextVisible() const;
    void SetIsStatusTextVisible(bool value);
    std::string StatusText() const;
    void SetStatusText(const std::string& text);
    bool IsGameHintVisible() const;
    void SetIsGameHintVisible(bool value);
    void ShowGameHint(const std::string& hint);
    VLoadingProgressBar* ProgressBar() const { return _progressBar.Get(); }

    bool IsNeedToOpenStore() const { return _isNeedToOpenStore; }
    void SetIsNeedToOpenStore(bool value) { _isNeedToOpenStore = value; }
    bool IsNeedToReload() const { return _isNeedToReload; }
    void SetIsNeedToReload(bool value) { _isNeedToReload = value; }

    void OnClickHandler();
    void OpenStoreURL();
    void ReloadScene();
    void SubscribeAllTutorials();

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    struct Call;

    static inline engine::Ref<VLoadingScreen> _instance;

    // Cancels the call before this one; null when a handler of that cancellation already
    // started another call.
    std::shared_ptr<Call> BeginCall();
    void StartFade(const std::shared_ptr<Call>& call, bool fadeIn);
    // One fade step; true when the fade has reached its end.
    bool FadeStep(bool fadeIn);
    void FinishFade(const std::shared_ptr<Call>& call, bool fadeIn);
    void HideAfterWait(const std::shared_ptr<Call>& call);
    engine::GameObject* GameHintBlock() const;

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Image> _logoImage;
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;
    bool _randomizeSprites = true;
    engine::Ref<engine::Text> _gameHint;
    engine::Ref<engine::GameObject> _quindaraLogo;
    engine::Ref<engine::Text> _statusTextField;
    engine::Ref<VLoadingProgressBar> _progressBar;
    bool _isNeedToOpenStore = false;
    bool _isNeedToReload = false;
    double _showingTimestamp = 0.0;

    std::shared_ptr<Call> _current;
};
