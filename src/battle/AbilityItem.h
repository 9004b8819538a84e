#pragma once

#include "battle/ShiningItem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IBeginDragHandler.h"
#include "engine/events/IDragHandler.h"
#include "engine/events/IEndDragHandler.h"
#include "engine/events/IPointerDownHandler.h"
#include "engine/events/IPointerUpHandler.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

// The draggable part of a skill button. A drag carries a shining copy of the button; leaving
// the button's panel activates the skill, coming back deactivates it, and a simple-mode skill
// released outside the panel is used. Touching the button locks the main camera's orbit so
// the view does not turn under the finger.
class AbilityItem : public engine::MonoBehaviour,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    bool IsSimpleMode = false;
    bool IsInteractable = true;

    // A simple-mode skill was released outside the panel.
    const rx::Event<>& OnUse() const { return _onUse; }
    // The drag left the panel.
    const rx::Event<>& OnActivate() const { return _onActivate; }
    // The drag came back into the panel, or ended (or was cancelled) while activated.
    const rx::Event<>& OnDeactivate() const { return _onDeactivate; }

    bool IsActivated() const { return _isActivated; }
    // The copy following the pointer; null outside a drag.
    ShiningItem* DraggableItem() const { return _draggableItem.Get(); }

    // Cancels the drag: unlocks the orbit, deactivates when activated, drops the copy.
    void DeactivateDraggable();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void SetOrbitLocked(bool locked);
    void SetShine(bool value);

    engine::Ref<ShiningItem> _draggableItem;
    engine::Ref<ShiningItem> _currentShine;
    bool _isActivated = false;
    rx::Event<> _onUse;
    rx::Event<> _onActivate;
    rx::Event<> _onDeactivate;
    rx::CompositeDisposable _ownHandlers;
};
