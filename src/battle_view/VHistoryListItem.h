#pragma once

#include "engine/events/IPointerDownHandler.h"
#include "engine/events/IPointerUpHandler.h"
#include "rx/Event.h"
#include "ui/items/ListItem.h"

// One tile of the history strip: an icon on its side's border, reporting presses.
class VHistoryListItem : public ListItem, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    rx::Event<VHistoryListItem*> OnDown;
    rx::Event<VHistoryListItem*> OnUp;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};
