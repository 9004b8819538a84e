#include "town/BuildingInfo.h"

#include "core/bundles/AssetBundlesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"

const int BuildingInfo::HASH_ANIM_PARAM_NOTICE_STATE = engine::Animator::StringToHash("NoticeState");

void BuildingInfo::SetBuildingId(const std::string& buildingId) {
    if (!_icon) return;
    AssetBundlesManager::Instance().LoadIconSprite(_icon.Get(), ICON_PREFIX + buildingId);
}

void BuildingInfo::SetNoticeState(NotificationState state) {
    if (_notice) _notice->gameObject()->SetActive(state != NotificationState::Nothing);
    StopPending();
    // On the engine's own runner, so the write lands while this object is inactive too.
    _pending =
        engine::Engine::Current().StartCoroutine(WriteWhenReady(engine::Ref<BuildingInfo>(this), state));
}

engine::Coroutine BuildingInfo::WriteWhenReady(engine::Ref<BuildingInfo> info, NotificationState state) {
    for (;;) {
        if (!info) co_return;
        engine::Animator* animator = info->_anim.Get();
        if (!animator || animator->isInitialized()) break;
        co_await engine::WaitForEndOfFrame{};
    }
    info->_pending = engine::CoroutineHandle();
    if (engine::Animator* animator = info->_anim.Get())
        animator->SetInteger(HASH_ANIM_PARAM_NOTICE_STATE, static_cast<int>(state));
}

void BuildingInfo::StopPending() {
    if (_pending.IsRunning()) engine::Engine::Current().StopCoroutine(_pending);
    _pending = engine::CoroutineHandle();
}

void BuildingInfo::OnDestroy() {
    StopPending();
}

void BuildingInfo::OnPointerClick(engine::PointerEventData&) {
    OnClick.Raise();
}

void BuildingInfo::Configure(engine::Image* notice, engine::Image* icon, engine::Animator* anim) {
    _notice = notice;
    _icon = icon;
    _anim = anim;
}

void BuildingInfo::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_notice", _notice);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_anim", _anim);
}
