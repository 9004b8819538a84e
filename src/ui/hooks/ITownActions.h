#pragma once

// What the interface asks of the town scene's controller: open the building named by the
// pending deep link, or the gold exchange. The town's controller implements it; callers
// find it among the loaded scene objects when they act (there is none outside the town).
class ITownActions {
public:
    virtual ~ITownActions() = default;

    // Opens the window of the key of BuildingsService::ActionOpeningBuilding, leaving its
    // rest pending for that window.
    virtual void ActionOpeningBuilding() = 0;
    virtual void AlchemyPressHandle() = 0;
};
