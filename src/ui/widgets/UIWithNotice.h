#pragma once

#include <string>

#include "core/storage/NotificationState.h"
#include "engine/anim/Animator.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextBase.h"

// The notice badge on a button: an animation controller's "NoticeState" by
// NotificationState, or a plain mark, with an optional counter. The controller write waits
// for the controller on the engine's own routine runner, so it lands while the badge's
// object is inactive too; it ends when the badge is destroyed.
class UIWithNotice : public engine::MonoBehaviour {
public:
    UIWithNotice();

    const int HASH_ANIM_PARAM_NOTICE_STATE;

    void Setup(::NotificationState noticeStatus);
    void Setup(::NotificationState noticeStatus, int count);
    void Setup(bool isNotice);
    void Setup(bool isNotice, int count);
    void Setup(bool isNotice, const std::string& manualText);

    // The last state given to Setup(noticeStatus).
    ::NotificationState NotificationState() const { return _lastNoticeStatus; }
    // Whether a controller write is still waiting.
    bool HasPendingWrite() const { return _pending.IsRunning(); }

    void Configure(engine::GameObject* noticeElement, engine::TextBase* count, bool hideCounter,
                   engine::Animator* newAnimatorNotice);

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static engine::Coroutine WriteWhenReady(engine::Ref<UIWithNotice> badge, ::NotificationState state);
    void StopPending();
    void ShowCounter(bool visible);

    engine::Ref<engine::GameObject> _noticeElement;
    engine::Ref<engine::TextBase> _count;
    bool _hideCounter = false;
    engine::Ref<engine::Animator> _newAnimatorNotice;
    ::NotificationState _lastNoticeStatus = ::NotificationState::Nothing;
    engine::CoroutineHandle _pending;
};
