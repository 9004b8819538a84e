/*
 * Runs each show or hide as a Call kept in _current and hands that Call through every delayed
 * step. A show fills in the screen, activates it and goes straight to StartFade; a hide passes
 * through HideAfterWait first, directly or from a timer. Both end in FinishFade, which closes the
 * stream. Subscribers, broadcasts and activation can call SetVisible again or destroy the screen,
 * so the steps that follow them compare _current with their own Call or check an AliveGuard.
 */
#include "ui/loading/VLoadingScreen.h"

#include <algorithm>

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/fsm/StateMachine.h"
#include "engine/math/Random.h"
#include "rx/Subject.h"
#include "ui/dialogs/InBattleSplash.h"
#include "ui/dialogs/VSplash.h"
#include "ui/windows/PersistentView.h"

// One SetVisible: its stream and whatever of its work is still pending.
struct VLoadingScreen::Call {
    rx::Subject<rx::Unit> subject;
    rx::Disposable pending;
    bool ended = false;

    // Closes the stream once. The flag is set before anything is notified, so a subscriber that
    // calls SetVisible from OnNext, and so reaches End again through BeginCall, finds the call
    // ended and causes no second completion.
    void End(bool withValue) {
        if (ended) return;
        ended = true;
        pending.Dispose();
        if (withValue) subject.OnNext(rx::Unit{});
        subject.OnCompleted();
    }
};

VLoadingScreen* VLoadingScreen::Instance() {
    return FindOrCreatePersistentView(_instance, PREFAB_NAME);
}

void VLoadingScreen::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_canvasGroup", _canvasGroup);
    visitor.Reference("_logoImage", _logoImage);
    visitor.Field("_sprites", _sprites);
    visitor.Field("_randomizeSprites", _randomizeSprites);
    visitor.Reference("_gameHint", _gameHint);
    visitor.Reference("_quindaraLogo", _quindaraLogo);
    visitor.Reference("_statusTextField", _statusTextField);
    visitor.Reference("_progressBar", _progressBar);
}

void VLoadingScreen::OnDestroy() {
    // _current is emptied before the call ends, so a subscriber reacting to the completion no
    // longer finds it there.
    if (auto call = std::exchange(_current, nullptr)) call->End(false);
}

std::shared_ptr<VLoadingScreen::Call> VLoadingScreen::BeginCall() {
    auto call = std::make_shared<Call>();
    // The new call is installed before the old one ends, because ending runs subscribers. If one
    // of them calls SetVisible, its newer call replaces this one and this one gives up.
    auto previous = std::exchange(_current, call);
    if (previous) previous->End(false);
    // A subscriber of the cancelled call may have started yet another one.
    return _current == call ? call : nullptr;
}

rx::Observable<rx::Unit> VLoadingScreen::SetVisible(bool isVisible) {
    const engine::AliveGuard alive(this);
    const std::shared_ptr<Call> call = BeginCall();
    if (!call || !alive) return rx::Observable<rx::Unit>::Empty();
    // Taken before any work runs, so a caller that subscribes at once sees the value.
    const rx::Observable<rx::Unit> stream = call->subject.AsObservable();

    if (isVisible) {
        _showingTimestamp = engine::Time::realtimeSinceStartupAsDouble();
        SetIsStatusTextVisible(false);
        if (_logoImage) {
            // Without pictures the image keeps its own.
            if (_randomizeSprites && !_sprites.empty()) {
                const int index = engine::Random::Range(0, static_cast<int>(_sprites.size()));
                _logoImage->SetOverrideSprite(_sprites[static_cast<std::size_t>(index)]);
            } else {
                _logoImage->SetOverrideSprite(nullptr);
            }
        }
        // Turning random pictures off holds for a single show; the next one picks at random again
        // unless told otherwise.
        _randomizeSprites = true;
        ShowGameHint(WorldConfigCacheService::Instance().RandomWinHint());
        if (_progressBar) _progressBar->gameObject()->SetActive(false);
        gameObject()->SetActive(true);
        // Activating the object can run other code, so the fade starts only if this call is still
        // the current one.
        if (alive && _current == call) StartFade(call, true);
        return stream;
    }

    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Shown at 10.0 s and hidden at 11.2 s, the screen waits another 1.8 s; hidden at 14.0 s, it
    // goes on at once. The timestamp is then zeroed, so a further hide without a show measures
    // from start-up and has nothing to wait for once 3 s have passed.
    const double remaining = std::max(0.0, MIN_LOADING_TIME_SEC - (now - _showingTimestamp));
    _showingTimestamp = 0.0;
    if (remaining <= 0.0) {
        HideAfterWait(call);
    } else {
        call->pending = rx::Timer(remaining, rx::TimeKind::Unscaled)
                            .Subscribe(engine::WhileAlive(this, [call](VLoadingScreen& me, std::int64_t) {
                                if (me._current == call) me.HideAfterWait(call);
                            }));
    }
    return stream;
}

void VLoadingScreen::HideAfterWait(const std::shared_ptr<Call>& call) {
    const engine::AliveGuard alive(this);
    // Sent while the screen is still active, before the fade out. The tutorial timer that follows
    // belongs to the screen and not to the call, so a later show does not cancel it.
    engine::StateMachine::BroadcastEvent(HIDED_EVENT);
    if (!alive) return;
    // On the real clock, like the rest of the screen: a paused game still re-arms them.
    rx::Timer(SUBSCRIBE_TUTORIALS_DELAY, rx::TimeKind::Unscaled)
        .Subscribe(engine::WhileAlive(this, [](VLoadingScreen& me, std::int64_t) {
            me.SubscribeAllTutorials();
        }))
        .AddTo(*this);
    // A machine may have answered the broadcast with another show or hide.
    if (_current == call) StartFade(call, false);
}

// Moves on from the current alpha, so a fade that replaces another continues from where that one
// stood. The end is judged by the alpha before the step: at 0.0625 s a frame the step is 0.25,
// four steps go from 0 to 1, and the fifth reports the end. Without a canvas group the fade ends
// at once.
bool VLoadingScreen::FadeStep(bool fadeIn) {
    if (!_canvasGroup) return true;
    const float alpha = _canvasGroup->alpha();
    const float step = engine::Time::unscaledDeltaTime() / FADE_DURATION;
    const bool more = fadeIn ? alpha < 1.0f : alpha > 0.0f;
    _canvasGroup->SetAlpha(fadeIn ? alpha + step : alpha - step);
    return !more;
}

// The first step runs in the caller's frame; when it already reports the end, no frame updates are
// registered.
void VLoadingScreen::StartFade(const std::shared_ptr<Call>& call, bool fadeIn) {
    if (FadeStep(fadeIn)) {
        FinishFade(call, fadeIn);
        return;
    }
    const engine::Ref<VLoadingScreen> self(this);
    call->pending = rx::MainThread().EveryUpdate([self, call, fadeIn] {
        // Tested here instead of through WhileAlive, because a call whose screen is gone must
        // still complete its stream and stop its updates.
        if (!self || self->_current != call) {
            call->End(false);
            return;
        }
        if (self->FadeStep(fadeIn)) self->FinishFade(call, fadeIn);
    });
}

void VLoadingScreen::FinishFade(const std::shared_ptr<Call>& call, bool fadeIn) {
    const engine::AliveGuard alive(this);
    // The screen goes away before the stream says so, so that a subscriber sees the end state.
    if (!fadeIn) gameObject()->SetActive(false);
    // Subscribers run inside End and may start another call or destroy the screen, so _current is
    // reset only if it still holds this call.
    call->End(true);
    if (alive && _current == call) _current.reset();
}

bool VLoadingScreen::IsStatusTextVisible() const {
    return _statusTextField && _statusTextField->gameObject()->activeSelf();
}

void VLoadingScreen::SetIsStatusTextVisible(bool value) {
    if (_statusTextField) _statusTextField->gameObject()->SetActive(value);
}

std::string VLoadingScreen::StatusText() const {
    return _statusTextField ? _statusTextField->text() : std::string();
}

void VLoadingScreen::SetStatusText(const std::string& text) {
    if (!_statusTextField) return;
    if (!IsStatusTextVisible()) SetIsStatusTextVisible(true);
    // Checked again because activating the field can run code that removes it.
    if (_statusTextField) _statusTextField->SetText(text);
}

// The hint's parent is switched where there is one, so whatever shares that parent appears and
// disappears with the text.
engine::GameObject* VLoadingScreen::GameHintBlock() const {
    if (!_gameHint) return nullptr;
    engine::Transform* parent = _gameHint->transform()->parent();
    return parent ? parent->gameObject() : _gameHint->gameObject();
}

bool VLoadingScreen::IsGameHintVisible() const {
    const engine::GameObject* block = GameHintBlock();
    return block && block->activeInHierarchy();
}

void VLoadingScreen::SetIsGameHintVisible(bool value) {
    // Compares the state in the hierarchy, which is false while the screen is inactive. SetVisible
    // relies on this: its request made before activation still switches the block on and the logo
    // off.
    if (value == IsGameHintVisible()) return;
    if (engine::GameObject* block = GameHintBlock()) block->SetActive(value);
    if (_quindaraLogo) _quindaraLogo->SetActive(!value);
}

void VLoadingScreen::ShowGameHint(const std::string& hint) {
    SetIsGameHintVisible(true);
    if (_gameHint) _gameHint->SetText(LocalizationService::Instance().GetValue(hint));
}

void VLoadingScreen::OnClickHandler() {
    if (_isNeedToOpenStore) OpenStoreURL();
    // The flag is cleared before loading because this object survives the scene change and would
    // reload again on the next click. The store flag stays set, so each click opens the store
    // until it is reset.
    if (_isNeedToReload) {
        _isNeedToReload = false;
        ReloadScene();
    }
}

void VLoadingScreen::OpenStoreURL() {
    engine::Application::OpenURL(ANDROID_GOOGLE_PLAY_URL);
}

void VLoadingScreen::ReloadScene() {
    engine::SceneManager::LoadScene(0);
}

void VLoadingScreen::SubscribeAllTutorials() {
    // Handles first: hooking one may destroy another.
    std::vector<engine::Ref<VSplash>> splashes;
    for (VSplash* splash : engine::Object::FindObjectsOfType<VSplash>()) splashes.emplace_back(splash);
    std::vector<engine::Ref<InBattleSplash>> steps;
    for (InBattleSplash* step : engine::Object::FindObjectsOfType<InBattleSplash>()) steps.emplace_back(step);
    for (const auto& splash : splashes)
        if (splash) splash->SubscribeToPointerUp();
    for (const auto& step : steps)
        if (step) step->GiveBackPointerDown();
}
