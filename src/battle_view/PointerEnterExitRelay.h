/*
 * Turns the two pointer callbacks of its object into events, so another object can react to them
 * without being a pointer handler itself.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/events/IPointerEnterHandler.h"
#include "engine/events/IPointerExitHandler.h"
#include "engine/events/PointerEventData.h"
#include "rx/Event.h"

// Reports the pointer entering and leaving its object to whoever listens.
class PointerEnterExitRelay : public engine::MonoBehaviour,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler {
public:
    // Listeners receive the event data by reference, as it came in, and not a copy.
    rx::Event<engine::PointerEventData&> OnEnter;
    rx::Event<engine::PointerEventData&> OnExit;

    void OnPointerEnter(engine::PointerEventData& eventData) override { OnEnter.Raise(eventData); }
    void OnPointerExit(engine::PointerEventData& eventData) override { OnExit.Raise(eventData); }
};
