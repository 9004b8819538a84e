/*
 * Turns a click on the town into an animation trigger and an event; the event is raised even
 * without an animator.
 */
#include "progress/MapTownPresenter.h"

#include "engine/core/Visitor.h"

const int MapTownPresenter::IS_SCALE_HASH = engine::Animator::StringToHash(IS_SCALE_TRIGGER);

void MapTownPresenter::OnPointerClick(engine::PointerEventData&) {
    if (_animator) _animator->SetTrigger(IS_SCALE_HASH);
    OnPressed.Raise();
}

void MapTownPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_animator", _animator);
}
