#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/events/IDragHandler.h"
#include "engine/events/PointerEventData.h"
#include "rx/Event.h"

// Turns pointer drags on a 3D object (hit through a physics raycaster) into an event, one
// raise per drag step.
class Draggable3DObject : public engine::MonoBehaviour, public engine::IDragHandler {
public:
    rx::Event<engine::PointerEventData&> OnDragEvent;

    void OnDrag(engine::PointerEventData& eventData) override;
};
