/*
 * Passes a building's flag, badge state and taps between the town and the icon's parts. The badge
 * component is made on the first notice state, from the parts given to Configure, so Configure has
 * to come first.
 */
#include "town/BuildingInfo.h"

#include "core/bundles/AssetBundlesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

const int BuildingInfo::HASH_ANIM_PARAM_NOTICE_STATE = engine::Animator::StringToHash("NoticeState");

// The id becomes a sprite path: "gate" loads "buildings_flags/gate". Without an icon image nothing
// is loaded.
void BuildingInfo::SetBuildingId(const std::string& buildingId) {
    if (!_icon) return;
    AssetBundlesManager::Instance().LoadIconSprite(_icon.Get(), ICON_PREFIX + buildingId);
}

void BuildingInfo::SetNoticeState(NotificationState state) {
    UIWithNotice* badge = Badge();
    if (!badge) return;  // the icon is being destroyed
    badge->Setup(state != NotificationState::Nothing);
    badge->Setup(state);
}

// Can return null when the component could not be added, so callers must check. Configure runs
// once, right after the component is created.
UIWithNotice* BuildingInfo::Badge() {
    if (!_badge) {
        _badge = gameObject()->AddComponent<UIWithNotice>();
        if (_badge) _badge->Configure(_notice ? _notice->gameObject() : nullptr, nullptr, false, _anim.Get());
    }
    return _badge.Get();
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
    visitor.Reference("_badge", _badge);
}
