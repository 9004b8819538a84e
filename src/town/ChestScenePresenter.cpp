/*
 * Runs a chest opening on two flags: _IsVisible says the stage is up, _IsAnimationFinished decides
 * whether a tap speeds the opening up or closes the stage. Show hides the town and activates the
 * stage, OnAnimationFinished brings the rewards, and the closing tap or a stage failure ends in
 * _Hide. The time scale is global and the music mute outlives the call, so both the normal end and
 * the failure give them back. Switching objects or sending events can destroy this component,
 * hence the AliveGuard checks between steps.
 */
#include "town/ChestScenePresenter.h"

#include <any>

#include "core/audio/AudioService.h"
#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Canvas.h"
#include "ui/scene/StageInterface.h"

namespace {

template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& objects) {
    return {objects.begin(), objects.end()};
}

}  // namespace

ChestScenePresenter::ChestScenePresenter() {
    RegisterMessage("OnAnimationFinished", [this](const std::any&) { OnAnimationFinished(); });
    RegisterMessage("_SpeedUpAnimation", [this](const std::any&) { _SpeedUpAnimation(); });
    RegisterMessage("_ResetAnimationSpeed", [this](const std::any&) { _ResetAnimationSpeed(); });
}

void ChestScenePresenter::Configure(const Stage& stage) {
    _ObjectsToHide = Refs(stage.ObjectsToHide);
    _CanvasesToHide = Refs(stage.CanvasesToHide);
    _ObjectsToShow = Refs(stage.ObjectsToShow);
    _TapToContinueLabel = stage.TapToContinueLabel;
    _RewardWindow = stage.RewardWindow;
}

void ChestScenePresenter::Show(const std::vector<SubclassReward>& items) {
    if (_IsVisible) return;
    // Still true from the previous opening: left so, the first tap would close the new one instead
    // of speeding it up.
    _IsAnimationFinished = false;
    _RewardItems = items;
    _Show();
}

void ChestScenePresenter::_Show() {
    // Taps count from now on.
    _IsVisible = true;
    const engine::AliveGuard alive(this);
    StageInterface::FadeOut(_CanvasesToHide);
    StageInterface::SetActive(_ObjectsToHide, false);
    if (!alive) return;
    // Activation can enable ChestStageModel, whose failure comes back through OnStageFailed. That
    // call hides the stage only if _IsVisible is already set.
    StageInterface::SetActive(_ObjectsToShow, true);
    // The stage may have ended while it came (a chest that cannot load).
    if (!alive || !_IsVisible) return;
    // Sound and mute come after the check, so a stage that failed during activation leaves the
    // music untouched.
    InterfaceSound::Play(AudioService::SOUND_BUY_CHEST);
    AudioService::SendEvent(AudioService::EVENT_MUTE_MUSIC);
    _musicMuted = true;
}

void ChestScenePresenter::OnPointerClick(engine::PointerEventData&) {
    if (!_IsVisible) return;
    if (!_IsAnimationFinished) {
        // At scale 100 the 2.5 second opening takes about 0.025 seconds of real time.
        _SpeedUpAnimation();
        return;
    }
    // The details of a reward are open: the tap is theirs.
    if (engine::GameObject::Find(ITEM_INFO_DETAILS_PATH)) return;
    _Hide();
}

void ChestScenePresenter::OnAnimationFinished() {
    // Only an opening on screen ends.
    if (!_IsVisible) return;
    // Reset first, so that the rewards appear at normal speed even after a tap.
    _ResetAnimationSpeed();
    _IsAnimationFinished = true;
    const engine::AliveGuard alive(this);
    if (_TapToContinueLabel) _TapToContinueLabel->SetActive(true);
    if (!alive) return;
    _ShowReward(_RewardItems);
    if (!alive) return;
    AudioService::SendEvent(AudioService::EVENT_UNMUTE_MUSIC);
    _musicMuted = false;
}

void ChestScenePresenter::_ShowReward(const std::vector<SubclassReward>& items) {
    if (!_RewardWindow) return;
    const engine::AliveGuard alive(this);
    _RewardWindow->gameObject()->SetActive(true);
    // Activation may have destroyed the window or this component, and `items` refers to the
    // component's own _RewardItems.
    if (!alive || !_RewardWindow) return;
    _RewardWindow->Setup(items, WorldConfigCacheService::Instance().ConsumableItems());
}

void ChestScenePresenter::_SpeedUpAnimation() {
    engine::Time::SetTimeScale(SPEED_UP_TIME_SCALE);
}

void ChestScenePresenter::_ResetAnimationSpeed() {
    engine::Time::SetTimeScale(1.0f);
}

void ChestScenePresenter::OnStageFailed(const std::string& reason) {
    engine::Debug::LogError(STAGE_FAILED + reason);
    if (!_IsVisible) return;
    _ResetAnimationSpeed();
    // False when the failure came before the mute; then no unmute is sent. The flag drops before
    // the event, so a nested failure does not send it twice.
    if (_musicMuted) {
        _musicMuted = false;
        const engine::AliveGuard alive(this);
        AudioService::SendEvent(AudioService::EVENT_UNMUTE_MUSIC);
        if (!alive) return;
    }
    _Hide();
}

// Undoes _Show: the stage goes before the town's objects return. _IsVisible falls last, so a Show
// called during these steps is ignored.
void ChestScenePresenter::_Hide() {
    const engine::AliveGuard alive(this);
    if (_RewardWindow) _RewardWindow->gameObject()->SetActive(false);
    if (!alive) return;
    if (_TapToContinueLabel) _TapToContinueLabel->SetActive(false);
    if (!alive) return;
    StageInterface::FadeIn(_CanvasesToHide);
    StageInterface::SetActive(_ObjectsToShow, false);
    if (!alive) return;
    StageInterface::SetActive(_ObjectsToHide, true);
    if (!alive) return;
    engine::Canvas::ForceUpdateCanvases();
    _IsVisible = false;
}

void ChestScenePresenter::OnDestroy() {
    // A town that goes in the middle of a sped-up opening leaves the game at its own pace.
    if (_IsVisible && !_IsAnimationFinished) _ResetAnimationSpeed();
}

void ChestScenePresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.References("_ObjectsToHide", _ObjectsToHide);
    visitor.References("_CanvasesToHide", _CanvasesToHide);
    visitor.References("_ObjectsToShow", _ObjectsToShow);
    visitor.Reference("_TapToContinueLabel", _TapToContinueLabel);
    visitor.Reference("_RewardWindow", _RewardWindow);
}
