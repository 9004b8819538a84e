#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IPointerClickHandler.h"
#include "rx/Event.h"

// The town drawn on the mission map: a click plays its scale animation and asks to leave
// for the town.
class MapTownPresenter : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* IS_SCALE_TRIGGER = "IsScale";
    static const int IS_SCALE_HASH;

    rx::Event<> OnPressed;

    void OnPointerClick(engine::PointerEventData& eventData) override;

    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Animator> _animator;
};
