/*
 * Turns presses into show and hide events, which the canvas's hint box listens to. Start finds the
 * box and the popup and subscribes the box; a press then starts a timer that raises the show only
 * if the press still holds. Release, drag and disabling clear the press before hiding, so a timer
 * still waiting ends without a show. An element with a detail object bypasses the timer and
 * answers the click.
 */
#include "ui/hints/UiElementWithHint.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Canvas.h"
#include "ui/hints/DetailInfoPopup.h"
#include "ui/hints/HintBox.h"

// Call this before the header, kind or detail setters, since it wipes what they set.
void UiElementWithHint::SetHint(std::optional<std::string> hint) {
    _hint = std::move(hint);
    _headerText.clear();
    _damageType.clear();
    _hintType = ::HintType::Default;
    _detailInfo.reset();
}

// The detail object is kept, so an element that has one still opens the popup.
void UiElementWithHint::SetHintWithDamageType(std::string header, std::optional<std::string> hint,
                                              std::string damageType, ::HintType hintType) {
    _headerText = std::move(header);
    _hint = std::move(hint);
    _damageType = std::move(damageType);
    _hintType = hintType;
}

void UiElementWithHint::Show() {
    _onHintShow.Raise(this);
}

void UiElementWithHint::Hide() {
    // The hide is raised once per show; clearing the flag first stops a handler that calls Hide
    // again.
    if (!_isHintShowed) return;
    _isHintShowed = false;
    _onHintHide.Raise();
}

void UiElementWithHint::Start() {
    engine::Canvas* canvas = engine::Canvas::FindNearest(gameObject());
    // Looked up once, so the box must have woken before this Start.
    _hintBox = HintBox::GetHintByCanvas(canvas);
    _itemDetailPresenter = DetailInfoPopup::GetPopupByCanvas(canvas);
    if (!_hintBox) {
        engine::Debug::LogWarning(NO_HINT_BOX_WARNING);
        SetEnabled(false);
        return;
    }
    _hintBox->HintElementAdded(this);
}

void UiElementWithHint::OnDestroy() {
    if (HintBox* box = _hintBox.Get()) box->HintElementRemoved(this);
}

void UiElementWithHint::OnDisable() {
    // A disabled element hears no release, so a press it had is over: a pending hold timer
    // must not show the tooltip afterwards.
    _isHolded = false;
    Hide();
}

void UiElementWithHint::OnPointerDown(engine::PointerEventData&) {
    _isHolded = true;
    if (_detailInfo.has_value()) return;
    // A quick second press restarts the wait, leaving one timer at most.
    if (_holdingTimer.IsRunning()) StopCoroutine(_holdingTimer);
    _holdingTimer = StartCoroutine(StartHintHoldingTimer(0.0f));
}

void UiElementWithHint::OnPointerUp(engine::PointerEventData&) {
    _isHolded = false;
    Hide();
}

void UiElementWithHint::OnBeginDrag(engine::PointerEventData&) {
    _isHolded = false;
    _isOver = false;
    Hide();
}

void UiElementWithHint::OnPointerClick(engine::PointerEventData&) {
    if (!_detailInfo.has_value()) return;
    if (DetailInfoPopup* popup = _itemDetailPresenter.Get()) popup->ShowDetailInfo(_detailInfo);
}

engine::Coroutine UiElementWithHint::StartHintHoldingTimer(float waitTime) {
    if (waitTime > 0.0f)
        co_await engine::WaitForSeconds{waitTime};
    else
        co_await engine::WaitForNextFrame{};
    // The press may have ended during the wait.
    if (!_isHolded) co_return;
    const engine::AliveGuard alive(this);
    Show();
    // A handler of the show may have destroyed the element.
    if (alive) _isHintShowed = true;
}

engine::Coroutine UiElementWithHint::StartHintOverTimer(float waitTime) {
    if (waitTime > 0.0f)
        co_await engine::WaitForSeconds{waitTime};
    else
        co_await engine::WaitForNextFrame{};
    if (!_isOver) co_return;
    const engine::AliveGuard alive(this);
    Show();
    if (alive) _isHintShowed = true;
}

void UiElementWithHint::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_hint", _hint);
    visitor.Field("HeaderText", _headerText);
    visitor.Field("DamageType", _damageType);
    visitor.Field("HintType", _hintType);
    visitor.Field("DetailInfo", _detailInfo);
    visitor.Field("StartHintPivotCorner", StartHintPivotCorner);
}
