/*
 * Passes a drag step straight on to the handlers of OnDragEvent.
 */
#include "ui/scene/Draggable3DObject.h"

void Draggable3DObject::OnDrag(engine::PointerEventData& eventData) {
    OnDragEvent.Raise(eventData);
}
