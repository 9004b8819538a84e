#pragma once

#include <any>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Canvas.h"

// The item-details popup as the hint elements see it: one per canvas, and it shows the detail
// object of an element that was clicked. Popups register while they live (from Awake to
// OnDestroy), so an element finds the popup of its own canvas without knowing the popup's
// type; the shop's ItemDetailsPresenter is the popup.
class DetailInfoPopup : public engine::MonoBehaviour {
public:
    // The first registered popup serving that canvas; null for none (and for no canvas).
    static DetailInfoPopup* GetPopupByCanvas(const engine::Canvas* canvas);

    // The canvas it serves.
    virtual engine::Canvas* IsInCanvas() const = 0;
    // A reward, spending or daily-reward entry; anything else shows nothing.
    virtual void ShowDetailInfo(const std::any& detailInfo) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};
