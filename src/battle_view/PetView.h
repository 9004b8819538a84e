#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/IDropHandler.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/IPointerEnterHandler.h"
#include "engine/events/IPointerExitHandler.h"
#include "engine/fsm/StateMachine.h"
#include "rx/Event.h"

namespace engine {
class GameObject;
}

// One creature on the battlefield, made from its model template: its place (team and slot),
// the ground and selection markers of its side, the two anchors of the interface plates,
// its state machine, and the pointer events on its collider (hit through the camera's
// physics raycaster) as events. The machine's call-method "TriggerHandle" on the creature
// reaches the battle's atom player.
class PetView : public engine::MonoBehaviour,
                public engine::IPointerClickHandler,
                public engine::IPointerEnterHandler,
                public engine::IPointerExitHandler,
                public engine::IDropHandler {
public:
    static constexpr const char* UI_POINT_SELF = "UIPointSelf";
    static constexpr const char* UI_POINT_OPPONENT = "UIPointOpponent";

    // The creature's state machine on its own object.
    engine::Ref<engine::StateMachine> Fsm;
    // Anchors of the plate for an own creature, and for an opponent (also of every
    // creature's floating combat text).
    engine::Ref<engine::Transform> UiPointSelf;
    engine::Ref<engine::Transform> UiPointOpponent;
    int SlotId = 0;
    int TeamId = 0;

    rx::Event<PetView&> OnPressed;
    rx::Event<PetView&> OnEnter;
    rx::Event<PetView&> OnExit;
    // A drag was released over the creature.
    rx::Event<PetView&> OnUp;

    // Places the four marker templates in the side containers (the ground markers keeping
    // their world placement, the selection markers at the container's own placement) and
    // switches the selection off.
    void InstantientTargetEffectTemplates(const engine::GameObject* friendTemplate,
                                          const engine::GameObject* enemyTemplate,
                                          const engine::GameObject* friendSelectedTemplate,
                                          const engine::GameObject* enemySelectedTemplate);
    bool IsFriendly() const { return _isFriendly; }
    // Shows the markers of the creature's own side only.
    void SetIsFriendly(bool isFriendly);
    // On: the side's selection marker (the enemy one only for an opponent, or with
    // ignoreSelf); off: both.
    void SetHighlighted(bool isHighlighted, bool ignoreSelf);
    // Turns the creature half round about the vertical axis.
    void RotateToEnemies();

    engine::GameObject* EnemySelected() const { return _enemySelected.Get(); }
    engine::GameObject* FriendSelected() const { return _friendSelected.Get(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Transform> _enemyEffectContainer;
    engine::Ref<engine::Transform> _friendlyEffectContainer;
    engine::Ref<engine::GameObject> _enemySelected;
    engine::Ref<engine::GameObject> _friendSelected;
    bool _isFriendly = false;
};
