#pragma once

#include <string>

#include "core/storage/NotificationState.h"
#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/ui/Image.h"
#include "rx/Event.h"
#include "ui/widgets/UIWithNotice.h"

// The icon floating over a town building: the building's flag, a notice mark and the
// animator that shows the badge state. A tap on it raises OnClick.
class BuildingInfo : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* ICON_PREFIX = "buildings_flags/";
    static const int HASH_ANIM_PARAM_NOTICE_STATE;

    rx::Event<> OnClick;

    // Shows the flag icon of the building.
    void SetBuildingId(const std::string& buildingId);
    // The mark shows for any state but Nothing; the animator takes the state once it is
    // ready, also while the icon is hidden (a later state replaces one still waiting).
    void SetNoticeState(NotificationState state);
    void ClearOnClick() { OnClick.Clear(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;

    void Configure(engine::Image* notice, engine::Image* icon, engine::Animator* anim);
    void Visit(engine::Visitor& visitor) override;

private:
    // The mark and the animator driven as a notice badge, added to the icon on first use.
    UIWithNotice* Badge();

    engine::Ref<engine::Image> _notice;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<UIWithNotice> _badge;
};
