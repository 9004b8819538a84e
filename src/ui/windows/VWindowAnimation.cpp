/*
 * Scales a window's child objects up when it is enabled and down when it is asked to close,
 * raising events along the way. Awake picks the children, OnEnable starts the growth and
 * ShowedEventHandler ends it; CloseHandle starts a delay that leads through StartShrink to
 * ClosedEventHandler. The running tweens sit in _tweens, and _onCloseStarted bars a second close
 * or a new opening while a close is under way. Listeners may destroy the window, so an AliveGuard
 * is checked before members are used again after an event.
 */
#include "ui/windows/VWindowAnimation.h"

#include <algorithm>

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/ScrollRect.h"
#include "rx/Observable.h"

using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr const char* BACKGROUND = "Background";
constexpr float OPEN_AMPLITUDE = 1.0f;
constexpr float OPEN_PERIOD = -0.35f;
}  // namespace

void VWindowAnimation::Awake() {
    _content.clear();
    if (std::find(_ignoreList.begin(), _ignoreList.end(), BACKGROUND) == _ignoreList.end())
        _ignoreList.emplace_back(BACKGROUND);
    // The children are picked here once; one added later is not scaled.
    Transform* root = transform();
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* child = root->GetChild(i);
        if (std::find(_ignoreList.begin(), _ignoreList.end(), child->name()) == _ignoreList.end())
            _content.emplace_back(child->gameObject());
    }
}

void VWindowAnimation::OnEnable() {
    // A close under way runs to its end; the window is going away.
    if (_onCloseStarted) return;
    StartOpening();
}

void VWindowAnimation::OnDestroy() {
    _closeDelay.Dispose();
    KillTweens();
}

void VWindowAnimation::StartOpening() {
    StopScrollViews();
    KillTweens();
    const engine::AliveGuard alive(this);
    const std::vector<Transform*> content = LiveContent();
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i]->SetLocalScale(Vector3::zero);
        engine::Tween tween = engine::TransformTweens::Scale(*content[i], Vector3::one, ANIMATION_TIME)
                                  .SetEase(engine::Ease::OutElastic, OPEN_AMPLITUDE, OPEN_PERIOD)
                                  .SetTimeKind(rx::TimeKind::Unscaled);
        // The tweens last equally long, so the first alone reports the end: three children still
        // give one ShowedEventHandler call.
        if (i == 0)
            tween.OnComplete(engine::WhileAlive(this, &VWindowAnimation::ShowedEventHandler));
        _tweens.push_back(tween);
    }
    // Raised after the tweens are stored, so that a listener calling CloseHandle gets them killed.
    _showStartedEvent.Raise();
    // Without animated children no tween reports the end: the window is open at once.
    if (content.empty() && alive && !_onCloseStarted) ShowedEventHandler();
}

void VWindowAnimation::ShowedEventHandler() {
    _tweens.clear();
    // Undoes StopScrollViews, also for a scroll view that was off before the opening.
    for (auto* scroll : GetComponentsInChildren<engine::ScrollRect>(true)) scroll->SetEnabled(true);
    _isShowed = true;
    const engine::AliveGuard alive(this);
    _showedEvent.Raise();
    if (alive) _onShowedEvent.Invoke();
}

void VWindowAnimation::CloseHandle() {
    if (_onCloseStarted) return;
    _onCloseStarted = true;
    // An opening still playing must not report the window shown after it has closed.
    KillTweens();
    const engine::AliveGuard alive(this);
    _closeStartedEvent.Raise();
    if (!alive || !_onCloseStarted) return;
    _closeDelay.Dispose();
    // A window with children closes about 0.15 + 0.2 = 0.35 seconds after the request, one without
    // after 0.15.
    _closeDelay = rx::Timer(TIME_DELAY_CLOSE_ACTION, rx::TimeKind::Unscaled)
                      .Subscribe(engine::WhileAlive(
                          this, [](VWindowAnimation& me, std::int64_t) { me.StartShrink(); }));
}

void VWindowAnimation::StartShrink() {
    KillTweens();
    const std::vector<Transform*> content = LiveContent();
    // No tween would report the end, so the close finishes here.
    if (content.empty()) {
        ClosedEventHandler();
        return;
    }
    for (std::size_t i = 0; i < content.size(); ++i) {
        engine::Tween tween = engine::TransformTweens::Scale(*content[i], Vector3::zero, CLOSE_ANIMATION_TIME)
                                  .SetTimeKind(rx::TimeKind::Unscaled);
        if (i == 0)
            tween.OnComplete(engine::WhileAlive(this, &VWindowAnimation::ClosedEventHandler));
        _tweens.push_back(tween);
    }
}

void VWindowAnimation::ClosedEventHandler() {
    _tweens.clear();
    // Cleared before the deactivation below, or the next OnEnable of a reused window would return
    // without opening.
    _onCloseStarted = false;
    const engine::AliveGuard alive(this);
    _closedEvent.Raise();
    if (!alive) return;
    // Set after the event, so listeners of OnClosed still read the old value.
    _isShowed = false;
    if (IsDestroyed)
        Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

void VWindowAnimation::StopScrollViews() {
    for (auto* scroll : GetComponentsInChildren<engine::ScrollRect>(true)) {
        scroll->Rebuild(engine::CanvasUpdate::LatePreRender);
        scroll->SetEnabled(false);
    }
}

void VWindowAnimation::KillTweens() {
    std::vector<engine::Tween> tweens;
    // Emptied before the kills, so a callback that changes _tweens cannot disturb the loop.
    tweens.swap(_tweens);
    for (auto& tween : tweens) tween.Kill(false);
}

std::vector<Transform*> VWindowAnimation::LiveContent() const {
    std::vector<Transform*> live;
    // Order is kept: if the first of three children is destroyed, the second carries the
    // completion callback.
    for (const auto& child : _content)
        if (child) live.push_back(child->transform());
    return live;
}

void VWindowAnimation::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("IsDestroyed", IsDestroyed);
    visitor.Field("_ignoreList", _ignoreList);
}
