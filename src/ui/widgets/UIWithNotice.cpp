/*
 * Shows a notice through an animator's integer parameter or by switching a mark object, with
 * optional counter text. The state overloads remember the state and start a coroutine that writes
 * the parameter once the animator is initialized; enabling the badge replays the remembered state.
 * At most one write is kept waiting, since a newer state or destruction cancels it. The boolean
 * overloads touch the mark and the counter and leave the remembered state as it is.
 */
#include "ui/widgets/UIWithNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"

UIWithNotice::UIWithNotice() : HASH_ANIM_PARAM_NOTICE_STATE(engine::Animator::StringToHash("NoticeState")) {}

void UIWithNotice::Configure(engine::GameObject* noticeElement, engine::TextBase* count, bool hideCounter,
                             engine::Animator* newAnimatorNotice) {
    _noticeElement = noticeElement;
    _count = count;
    _hideCounter = hideCounter;
    _newAnimatorNotice = newAnimatorNotice;
}

// A badge that was never given a state replays the default, Nothing.
void UIWithNotice::OnEnable() {
    Setup(_lastNoticeStatus);
}

void UIWithNotice::OnDestroy() {
    StopPending();
}

void UIWithNotice::StopPending() {
    if (_pending.IsRunning()) engine::Engine::Current().StopCoroutine(_pending);
    _pending = engine::CoroutineHandle();
}

void UIWithNotice::Setup(::NotificationState noticeStatus) {
    // Without this an older write still waiting for the animator could land after the newer one.
    StopPending();
    _lastNoticeStatus = noticeStatus;
    // Runs at once up to its first wait; an empty handle means the write is already done.
    _pending = engine::Engine::Current().StartCoroutine(WriteWhenReady(engine::Ref<UIWithNotice>(this), noticeStatus));
}

// The routine can outlast the badge, so it is static and tests its Ref again after each wait. The
// state is passed by value and stays the one this call was started for.
engine::Coroutine UIWithNotice::WriteWhenReady(engine::Ref<UIWithNotice> badge, ::NotificationState state) {
    for (;;) {
        if (!badge) co_return;
        engine::Animator* animator = badge->_newAnimatorNotice.Get();
        // A missing animator ends the wait as well; the write below is then skipped.
        if (!animator || animator->isInitialized()) break;
        co_await engine::WaitForEndOfFrame{};
    }
    badge->_pending = engine::CoroutineHandle();
    if (engine::Animator* animator = badge->_newAnimatorNotice.Get())
        animator->SetInteger(badge->HASH_ANIM_PARAM_NOTICE_STATE, static_cast<int>(state));
}

void UIWithNotice::Setup(::NotificationState noticeStatus, int count) {
    Setup(noticeStatus);
    if (_count) {
        // With _hideCounter set, Nothing hides the counter and any other state shows it; without
        // it the counter is shown in every state. The text is updated even while hidden.
        ShowCounter(noticeStatus != ::NotificationState::Nothing || !_hideCounter);
        _count->SetText(std::to_string(count));
    }
}

void UIWithNotice::Setup(bool isNotice) {
    if (_count) ShowCounter(isNotice || !_hideCounter);
    if (_noticeElement) _noticeElement->SetActive(isNotice);
}

void UIWithNotice::Setup(bool isNotice, int count) {
    Setup(isNotice);
    if (_count) _count->SetText(std::to_string(count));
}

void UIWithNotice::Setup(bool isNotice, const std::string& manualText) {
    Setup(isNotice);
    if (_count) _count->SetText(manualText);
}

void UIWithNotice::ShowCounter(bool visible) {
    // Uses _count unchecked, so callers test it first.
    _count->gameObject()->SetActive(visible);
}

void UIWithNotice::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_noticeElement", _noticeElement);
    visitor.Reference("_count", _count);
    visitor.Field("_hideCounter", _hideCounter);
    visitor.Reference("_newAnimatorNotice", _newAnimatorNotice);
    visitor.Field("_lastNoticeStatus", _lastNoticeStatus);
}
