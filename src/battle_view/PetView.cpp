/*
 * Ties a creature's model to the battle: it finds the state machine and plate anchors, holds the
 * side markers and turns pointer callbacks into events. Marker visibility has two levels.
 * SetIsFriendly switches the container of a whole side, while SetHighlighted switches the
 * selection markers inside the containers. InstantientTargetEffectTemplates has to run before
 * highlighting has any markers to switch.
 */
#include "battle_view/PetView.h"

#include "battle/CAnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

namespace {

// Looks at direct children only, not deeper ones. The first match in child order wins, and null
// means there is none.
engine::Transform* DirectChild(engine::Transform& parent, std::string_view name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::Transform* child = parent.GetChild(i);
        if (child->gameObject()->name() == name) return child;
    }
    return nullptr;
}

// Null when the template or the container is missing; SetHighlighted then skips that marker.
engine::GameObject* Selection(const engine::GameObject* original, engine::Transform* container) {
    if (!original || !container) return nullptr;
    return engine::Object::Instantiate(original, container->localPosition(), container->localRotation(), container);
}

}  // namespace

void PetView::Awake() {
    // These lookups replace whatever the three references held before. Any of them stays null when
    // the object lacks the part.
    Fsm = gameObject()->GetComponent<engine::StateMachine>();
    UiPointSelf = DirectChild(*transform(), UI_POINT_SELF);
    UiPointOpponent = DirectChild(*transform(), UI_POINT_OPPONENT);
    // The creature's machine reaches only its own object: its call of the trigger goes on
    // to the battle's atom player.
    RegisterMessage("TriggerHandle", [](const std::any& argument) {
        // The player is looked up at each trigger and not captured, so the handler holds no
        // pointer to it between calls. A missing player and a refused message both end in the
        // warning.
        CAnimationSystem* player = CAnimationSystem::Instance();
        if (!player || !player->ReceiveMessage("TriggerHandle", argument))
            engine::Debug::LogWarning("[PetView] no atom player for a trigger");
    });
}

void PetView::InstantientTargetEffectTemplates(const engine::GameObject* friendTemplate,
                                               const engine::GameObject* enemyTemplate,
                                               const engine::GameObject* friendSelectedTemplate,
                                               const engine::GameObject* enemySelectedTemplate) {
    // The ground markers are not stored, since switching their container is enough to show or hide
    // them. Each call adds a new set of markers.
    if (enemyTemplate && _enemyEffectContainer)
        engine::Object::Instantiate(enemyTemplate, _enemyEffectContainer.Get(), true);
    if (friendTemplate && _friendlyEffectContainer)
        engine::Object::Instantiate(friendTemplate, _friendlyEffectContainer.Get(), true);
    _enemySelected = Selection(enemySelectedTemplate, _enemyEffectContainer.Get());
    _friendSelected = Selection(friendSelectedTemplate, _friendlyEffectContainer.Get());
    // Fresh copies may come out active, so both selection markers are switched off at once.
    SetHighlighted(false, false);
}

void PetView::SetIsFriendly(bool isFriendly) {
    // SetHighlighted reads this flag when it is called, so a change of side reaches the enemy
    // selection marker at the next highlight.
    _isFriendly = isFriendly;
    if (_friendlyEffectContainer) _friendlyEffectContainer->gameObject()->SetActive(isFriendly);
    if (_enemyEffectContainer) _enemyEffectContainer->gameObject()->SetActive(!isFriendly);
}

void PetView::SetHighlighted(bool isHighlighted, bool ignoreSelf) {
    // The friendly marker follows the highlight on either side; on an opponent its inactive
    // container keeps it hidden.
    if (_friendSelected) _friendSelected->SetActive(isHighlighted);
    // For an own creature this stays off unless ignoreSelf is set; for an opponent it follows the
    // highlight.
    if (_enemySelected) _enemySelected->SetActive(isHighlighted && (!_isFriendly || ignoreSelf));
}

void PetView::RotateToEnemies() {
    engine::Vector3 angles = transform()->localEulerAngles();
    // Relative to the present angle: 30 becomes 210, and a second call turns the creature back to
    // where it was.
    angles.y += 180.0f;
    transform()->SetLocalEulerAngles(angles);
}

// The events carry the creature itself, so one listener can serve many creatures and still tell
// them apart.
void PetView::OnPointerClick(engine::PointerEventData&) { OnPressed.Raise(*this); }
void PetView::OnPointerEnter(engine::PointerEventData&) { OnEnter.Raise(*this); }
void PetView::OnPointerExit(engine::PointerEventData&) { OnExit.Raise(*this); }
void PetView::OnDrop(engine::PointerEventData&) { OnUp.Raise(*this); }

void PetView::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_enemyEffectContainer", _enemyEffectContainer);
    visitor.Reference("_friendlyEffectContainer", _friendlyEffectContainer);
    visitor.Reference("_enemySelected", _enemySelected);
    visitor.Reference("_friendSelected", _friendSelected);
    visitor.Reference("Fsm", Fsm);
    visitor.Reference("UiPointSelf", UiPointSelf);
    visitor.Reference("UiPointOpponent", UiPointOpponent);
    visitor.Field("SlotId", SlotId);
    visitor.Field("TeamId", TeamId);
    visitor.Field("_isFriendly", _isFriendly);
}
